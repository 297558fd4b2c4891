#pragma once
// The words of an engine's command line, without a shell, by the rules of the
// system the host runs on (SplitCommandWords): so that a command is written
// as its users write commands there.
//
// POSIX: blanks separate words; 'single quotes' keep everything; "double
// quotes" keep everything but \" \\ \$ \` (backslash escapes); outside quotes
// a backslash keeps the next character.  No variables, globs or
// substitutions.
//
// Windows (as CommandLineToArgvW and the C run-time read a command line):
// blanks separate words; "double quotes" group; a backslash is an ordinary
// character (C:\Engines\edax.exe) except in a run before a quote, where 2n
// backslashes give n and the quote groups, 2n+1 give n and a literal quote;
// "" inside quotes is a literal quote.  The program's name, the first word,
// takes no backslash escapes at all.
#include <optional>
#include <string>
#include <vector>

namespace host {

// nullopt and a one-line error for no word at all, and on POSIX for an
// unclosed quote or a trailing backslash (Windows closes a quote at the end).
std::optional<std::vector<std::string>> SplitCommandWords(const std::string& text,
                                                          std::string* error);

// Each system's rules, for the tests of both on either.
std::optional<std::vector<std::string>> SplitPosixCommandWords(const std::string& text,
                                                               std::string* error);
std::optional<std::vector<std::string>> SplitWindowsCommandWords(const std::string& text,
                                                                 std::string* error);

}  // namespace host
