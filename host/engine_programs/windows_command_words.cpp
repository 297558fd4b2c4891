/*
 * Splits a command line into words by Windows-style quoting. The first word follows simpler rules
 * of its own, so a program path keeps its backslashes. In later words a backslash is special only
 * before a double quote. A quote still open at the end of the text simply ends the word.
 */
#include "host/engine_programs/command_words.h"

namespace host {

std::optional<std::vector<std::string>> SplitWindowsCommandWords(const std::string& text,
                                                                 std::string* error) {
  std::vector<std::string> words;
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n'; };
  size_t i = 0;
  while (i < text.size() && blank(text[i])) ++i;
  if (i < text.size()) {
    // The program's name: quotes group, nothing is escaped.
    std::string word;
    bool quoted = false;
    for (; i < text.size() && (quoted || !blank(text[i])); ++i) {
      if (text[i] == '"') {
        quoted = !quoted;
      } else {
        word += text[i];
      }
    }
    words.push_back(word);
  }
  while (true) {
    while (i < text.size() && blank(text[i])) ++i;
    if (i >= text.size()) break;
    std::string word;
    bool quoted = false;
    while (i < text.size() && (quoted || !blank(text[i]))) {
      if (text[i] == '\\') {
        size_t backslashes = 0;
        while (i < text.size() && text[i] == '\\') ++backslashes, ++i;
        if (i < text.size() && text[i] == '"') {
          // Three backslashes before a quote give one backslash and a literal quote; two give one
          // backslash and leave the quote to open or close a group.
          word.append(backslashes / 2, '\\');
          if (backslashes % 2 == 1) {
            word += '"';
            ++i;
          }
          // An even run: the quote is read below, as a quote.
        } else {
          word.append(backslashes, '\\');
        }
      } else if (text[i] == '"') {
        // Inside quotes a doubled quote stands for one quote and the group stays open: "a""b"
        // becomes a"b.
        if (quoted && i + 1 < text.size() && text[i + 1] == '"') {
          word += '"';
          i += 2;
        } else {
          quoted = !quoted;
          ++i;
        }
      } else {
        word += text[i++];
      }
    }
    words.push_back(word);
  }
  if (words.empty()) {
    if (error) *error = "no program named";
    return std::nullopt;
  }
  return words;
}

}  // namespace host
