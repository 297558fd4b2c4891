/*
 * Supplies the lines a match starts from: a fixed list, a file, or seeded random play. Text from a
 * file goes line by line through ParseOpeningLine, which takes a transcript or a board, and the
 * first bad line rejects the whole file. Each source gives Line values holding a start position,
 * the moves and the final position.
 */
#include "host/match/openings.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>
#include <set>

#include "host/input/bounded_line.h"
#include "host/system/path_text.h"

namespace host {

const std::vector<std::string>& BuiltInOpenings() {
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
    // The result is dereferenced without a test, so each string in the built-in list must be a
    // legal transcript; check this when adding one.
    lines.push_back(*ParseTranscript(transcript, nullptr));
  }
  return lines;
}

namespace {

std::optional<std::vector<Line>> ReadOpenings(std::istream& in, const std::string& path,
                                              std::string* error) {
  std::vector<Line> lines;
  std::string text;
  int number = 0;
  for (;;) {
    const LineRead read = ReadBoundedLine(in, &text);
    if (read == LineRead::kEnd) break;
    // Counted before any line is skipped, so errors give the line's place in the file, comments
    // and blanks included.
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
    if (first == std::string::npos || text[first] == '#') continue;
    std::string why;
    std::optional<Line> line = ParseOpeningLine(text, &why);
    if (!line) {
      if (error) *error = path + ":" + std::to_string(number) + ": " + why;
      return std::nullopt;
    }
    // Nothing would be left to play from such a position.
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

}  // namespace

std::optional<std::vector<Line>> LoadOpenings(const std::string& path, std::string* error) {
  std::ifstream in(PathFromUtf8(path));
  if (!in) {
    if (error) *error = path + ": cannot be read";
    return std::nullopt;
  }
  // A read that fails (a folder, a device error) throws from inside the stream.
  try {
    return ReadOpenings(in, path, error);
  } catch (const std::ios_base::failure& failure) {
    if (error) *error = path + ": cannot be read (" + std::strerror(errno) + ")";
    return std::nullopt;
  }
}

std::optional<Line> ParseOpeningLine(const std::string& text, std::string* error) {
  // A transcript is tried first, and its error is kept because the board check below decides which
  // message is returned: text with none of the characters `-.*|` is reported as a bad transcript,
  // other text as a bad board.
  std::string transcript_error;
  if (std::optional<Line> line = ParseTranscript(text, &transcript_error)) return line;
  // Not moves: a board, perhaps with a problem file's fields after ";".
  const std::string board = text.substr(0, text.find(';'));
  const bool looks_like_board = board.find_first_of("-.*|") != std::string::npos;
  if (!looks_like_board) {
    if (error) *error = transcript_error;
    return std::nullopt;
  }
  std::optional<game::Position> start = ParsePosition(board, error);
  if (!start) return std::nullopt;
  Line line;
  line.start = line.final = *start;
  return line;
}

std::vector<Line> RandomOpenings(int plies, int count, uint64_t seed) {
  std::mt19937_64 random(seed);
  std::vector<Line> lines;
  // Holds move lists, so lines that reach the same position by different moves both count. With 1
  // ply there are only 4 lines, so asking for 10 stops after 2000 tries with at most 4.
  std::set<std::vector<int>> seen;
  // Short lengths have few different lines: give up after many repeats.
  for (int tries = 0; static_cast<int>(lines.size()) < count && tries < 100 * count + 1000;
       ++tries) {
    Line line;
    line.start = line.final = game::StartPosition();
    game::Position& p = line.final;
    int played = 0;
    while (played < plies && !game::GameOver(p)) {
      if (!game::LegalMoves(p)) {
        // A pass is recorded in the moves but not counted as a ply.
        game::Pass(p);
        line.moves.push_back(kPass);
        continue;
      }
      const std::vector<int> moves = game::Squares(game::LegalMoves(p));
      // The generator's output is fixed by the C++ standard while that of the library's
      // distributions is not, so a plain remainder keeps a seed's lines the same on every
      // platform.
      const int square = moves[random() % moves.size()];  // the same lines everywhere
      game::Play(p, square);
      line.moves.push_back(square);
      ++played;
    }
    if (game::GameOver(p) || !seen.insert(line.moves).second) continue;
    lines.push_back(line);
  }
  return lines;
}

}  // namespace host
