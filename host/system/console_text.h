#pragma once
// The console's text on Windows, in pieces that do not need a console.
#include <cstddef>
#include <string>
#include <string_view>

namespace host {

// The length of `bytes` up to its last whole UTF-8 character: a character
// cut at the end (a full buffer) is left for the next write.  Bytes that
// cannot start or end a character count as whole (the console shows them as
// it shows any bad text).
size_t WholeUtf8Prefix(std::string_view bytes);

// A line typed at a console ("f5\r\n") as the host reads lines ("f5\n").
std::string ConsoleLineEnds(std::string text);

}  // namespace host
