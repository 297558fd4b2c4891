/*
 * Cuts an engine's command line into words, with the platform of the build choosing the rules. The
 * POSIX splitter goes through the text once and appends quoted, escaped and plain pieces to the
 * word in progress, so touching pieces join: a'b c'd is the one word "ab cd".
 */
#include "host/engine_programs/command_words.h"

namespace host {

std::optional<std::vector<std::string>> SplitCommandWords(const std::string& text,
                                                          std::string* error) {
#if defined(_WIN32)
  return SplitWindowsCommandWords(text, error);
#else
  return SplitPosixCommandWords(text, error);
#endif
}

std::optional<std::vector<std::string>> SplitPosixCommandWords(const std::string& text,
                                                               std::string* error) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false;  // "" is a word too
  auto fail = [&](const char* why) {
    if (error) *error = std::string(why) + " in \"" + text + "\"";
    return std::nullopt;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ' ' || c == '\t' || c == '\n') {
      // A run of blanks adds no words, because in_word is already false after the first of them.
      if (in_word) words.push_back(word);
      word.clear();
      in_word = false;
    } else if (c == '\'') {
      const size_t close = text.find('\'', i + 1);
      if (close == std::string::npos) return fail("an unclosed single quote");
      word += text.substr(i + 1, close - i - 1);
      // Leaves i on the closing quote; the loop's ++i steps past it.
      i = close;
      in_word = true;
    } else if (c == '"') {
      size_t j = i + 1;
      for (; j < text.size() && text[j] != '"'; ++j) {
        // Before any other character the backslash itself is kept, so "a\b" in double quotes stays
        // three characters.
        if (text[j] == '\\' && j + 1 < text.size() &&
            std::string("\"\\$`").find(text[j + 1]) != std::string::npos) {
          ++j;
        }
        word += text[j];
      }
      if (j >= text.size()) return fail("an unclosed double quote");
      i = j;
      in_word = true;
    } else if (c == '\\') {
      if (i + 1 >= text.size()) return fail("a backslash at the end");
      word += text[++i];
      in_word = true;
    } else {
      word += c;
      in_word = true;
    }
  }
  if (in_word) words.push_back(word);
  // Reached for an empty or blank text. A lone '' passes as one empty word, which
  // EngineProcess::Start refuses.
  if (words.empty()) {
    if (error) *error = "no program named";
    return std::nullopt;
  }
  return words;
}

}  // namespace host
