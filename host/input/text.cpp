/*
 * Cuts a line of input into words, evens out blanks and case, and finds the known word closest to
 * a mistyped one. Nearest lowers both sides before handing them to TypingDistance, which compares
 * bytes exactly; IsPassToken leans on Lower in the same way. Nothing is kept between calls.
 */
#include "host/input/text.h"

#include <algorithm>
#include <cctype>

namespace host {

namespace {

constexpr const char* kBlanks = " \t\r\n";

// The cast matters where char is signed: a UTF-8 byte above 127 would arrive as a negative int,
// for which std::isspace is undefined.
bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string::npos) return "";
  const size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    const size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

bool IsPassToken(const std::string& word) {
  const std::string lower = Lower(word);
  return lower == "pa" || lower == "pass" || lower == "--";
}

namespace {

// Optimal string alignment distance: insertions, deletions, substitutions
// and swaps of neighbours each count one.
size_t TypingDistance(const std::string& a, const std::string& b) {
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
      // Swapped neighbours: for "otetr" against "otter", i = j = 4 takes d[2][2] + 1 = 1, where
      // substitutions alone would give 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

}  // namespace

std::string Nearest(const std::string& word, const std::vector<std::string>& candidates) {
  // Short words are too near everything to guess from: one typo in a word
  // of up to four letters, two in a longer one.
  if (word.size() < 3) return "";
  const size_t most_typos = word.size() <= 4 ? 1 : 2;
  const std::string typed = Lower(word);
  std::string best;
  // One past the limit, so the strict comparison below lets in only candidates within it: a
  // five-letter word starts at 3 and admits distances 1 and 2. On a tie the earlier candidate
  // stays.
  size_t best_distance = most_typos + 1;
  for (const std::string& candidate : candidates) {
    const size_t distance = TypingDistance(typed, Lower(candidate));
    if (distance == 0) return "";
    if (distance < best_distance) {
      best = candidate;
      best_distance = distance;
    }
  }
  return best;
}

}  // namespace host
