/*
 * Supplies the opening lines of a match, from a fixed table or from a text file, with
 * ParseTranscript turning each text into a Line. Loading a file is all or nothing: the first bad
 * line ends it with an error, and no partial list is returned.
 */
#include "host/match/openings.h"

#include <fstream>

#include "host/input/bounded_line.h"

namespace host {

const std::vector<std::string>& BuiltInOpenings() {
  // Built at the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<std::string> openings = {
      "f5d6c3d3c4",         "f5f6e6f4e3",           "f5d6c5f4e3",
      "f5f6e6f4g5",         "f5d6c3d3c4f4f6",       "f5f6e6f4g6",
      "f5d6c3d3c4f4e6",     "f5f6e6f4c3",           "f5d6c5f4e3c6",
      "f5f6e6d6",           "f5d6c4d3c3",           "f5f6e6f4e3c5",
      "f5d6c3d3c4f4c5b3c2", "f5f6e6f4g5e7",         "f5d6c3f4",
      "f5f6e6f4e3f2",       "f5d6c3d3c4f4f6f3e6e7", "f5d6c3d3c4f4c5b3c2e6",
  };
  return openings;
}

std::vector<Line> BuiltInLines() {
  std::vector<Line> lines;
  for (const std::string& transcript : BuiltInOpenings()) {
    // The result is dereferenced untested, so each transcript added to the table must parse.
    lines.push_back(*ParseTranscript(transcript, nullptr));
  }
  return lines;
}

std::optional<std::vector<Line>> LoadOpenings(const std::string& path, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    if (error) *error = path + ": cannot be read";
    return std::nullopt;
  }
  std::vector<Line> lines;
  std::string text;
  int number = 0;
  for (;;) {
    const LineRead read = ReadBoundedLine(in, &text);
    if (read == LineRead::kEnd) break;
    // Counted before blank and comment lines are skipped, so that errors give the line's real
    // place in the file.
    ++number;
    if (read == LineRead::kTooLong) {
      if (error)
        *error = path + ":" + std::to_string(number) + ": line longer than " +
                 std::to_string(kMaxLineLength) + " characters";
      return std::nullopt;
    }
    if (lines.size() >= kMaxOpenings) {
      if (error)
        *error = path + ": more than " + std::to_string(kMaxOpenings) + " openings in the file";
      return std::nullopt;
    }
    const size_t first = text.find_first_not_of(" \t\r");
    // With "\r" in the set, an empty line of a file with CRLF endings counts as blank.
    if (first == std::string::npos || text[first] == '#') continue;
    std::string why;
    std::optional<Line> line = ParseTranscript(text, &why);
    if (!line) {
      if (error) *error = path + ":" + std::to_string(number) + ": " + why;
      return std::nullopt;
    }
    // After such an opening PlayGame would have no move to ask for.
    if (game::GameOver(line->final)) {
      if (error)
        *error = path + ":" + std::to_string(number) + ": the game is over after this opening";
      return std::nullopt;
    }
    lines.push_back(*line);
  }
  if (lines.empty()) {
    if (error) *error = path + ": no openings in the file";
    return std::nullopt;
  }
  return lines;
}

}  // namespace host
