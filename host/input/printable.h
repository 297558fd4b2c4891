#pragma once
// Input shown back to the user in a message: a user's file or argument may
// hold anything, and a message must stay one short line that cannot drive
// the terminal.
#include <cstddef>
#include <string>

namespace host {

// `text` with every byte that is not printable ASCII written as \xNN, cut
// after `max_length` bytes of it with "..." and the full length added:
// "f5d6\x1b[2J...(70000 bytes)".
std::string Printable(const std::string& text, std::size_t max_length = 40);

// UTF-8 `text` as printable ASCII for a peer that reads nothing else: other
// characters as \uXXXX (\U0001XXXX beyond the first plane), a byte that is
// not UTF-8 as \xNN, a backslash doubled.  Nothing is cut.
std::string AsciiText(const std::string& text);

// The length of the multi-byte UTF-8 sequence at `text[i]` and its code
// point; 0 when the bytes there are ASCII or not well-formed UTF-8 (overlong
// forms and surrogates included).
std::size_t DecodeUtf8(const std::string& text, std::size_t i, char32_t* code);

}  // namespace host
