#pragma once
// The small text chores every reader of lines shares: files, terminals,
// GUIs and engine programs all send words with blanks around them, in any
// case, with passes in several spellings.  ASCII only: every keyword and
// square name we read is.
#include <string>
#include <vector>

namespace host {

// `text` without the spaces, tabs, carriage returns and line feeds at its ends.
std::string Trim(const std::string& text);

// `text` with A-Z as a-z; other bytes (UTF-8 included) as they are.
std::string Lower(std::string text);

// The words of `line`, split at runs of white space.
std::vector<std::string> Words(const std::string& line);

// A pass as the programs and files we read write it: "PA", "pass", "--", in
// any case.
bool IsPassToken(const std::string& word);

// The candidate nearest to a mistyped `word` (letters added, dropped,
// changed or swapped: one in a word of up to four letters, two in a longer
// one; ASCII case ignored), for "did you mean";
// empty when none is that near, or `word` is itself one of them.
std::string Nearest(const std::string& word, const std::vector<std::string>& candidates);

}  // namespace host
