#pragma once
// The words of a command line as a POSIX shell splits them, without a shell:
// blanks separate words; 'single quotes' keep everything; "double quotes" keep
// everything but \" \\ \$ \` (backslash escapes); outside quotes a backslash
// keeps the next character.  No variables, globs or substitutions.
#include <optional>
#include <string>
#include <vector>

namespace host {

// nullopt and a one-line error for an unclosed quote or a trailing backslash.
std::optional<std::vector<std::string>> SplitCommandWords(const std::string& text,
                                                          std::string* error);

}  // namespace host
