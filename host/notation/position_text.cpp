/*
 * Converts positions and move lists between their text forms and game positions. ParsePosition
 * strips whitespace, picks one of three forms by length and shape, and hands the text to the
 * parser for that form. The two board parsers only translate characters and do not ask whether the
 * position can arise in play, while ParseTranscript plays its moves and so applies the rules. On
 * failure the parsers return nullopt and, if the caller gave a pointer, a message naming the bad
 * square, side or move.
 */
#include "host/notation/position_text.h"

#include <cctype>

#include "host/input/printable.h"

namespace host {

namespace {

std::string WithoutSpaces(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (!std::isspace(static_cast<unsigned char>(c))) out += c;
  }
  return out;
}

// Checks shape only: pairs of a letter a to h and a digit. Empty text passes too, so ParsePosition
// reads it as a game without moves and returns the start position.
bool LooksLikeTranscript(const std::string& compact) {
  if (compact.size() % 2 != 0) return false;
  for (size_t i = 0; i < compact.size(); i += 2) {
    const char column = static_cast<char>(std::tolower(static_cast<unsigned char>(compact[i])));
    if (column < 'a' || column > 'h' || !std::isdigit(static_cast<unsigned char>(compact[i + 1]))) {
      return false;
    }
  }
  return true;
}

// The caller must pass exactly 65 characters, as ParsePosition does; the indexes up to 64 are not
// checked here. Square i is at index i, and the side to move comes last.
std::optional<game::Position> ParseBoardForm(const std::string& compact, std::string* error) {
  game::Position p;
  for (int i = 0; i < 64; ++i) {
    switch (compact[i]) {
      case '-':
      case '.':
        break;
      case 'X':
      case 'x':
      case '*':
        p.black |= game::SquareBit(i);
        break;
      case 'O':
      case 'o':
        p.white |= game::SquareBit(i);
        break;
      default:
        if (error) {
          *error = std::string("malformed board: square ") + game::SquareName(i) + " is '" +
                   Printable(compact.substr(i, 1)) +
                   "' (use - or . for empty, X or * for black, O for white)";
        }
        return std::nullopt;
    }
  }
  switch (compact[64]) {
    case 'X':
    case 'x':
    case '*':
      p.to_move = game::Colour::Black;
      break;
    case 'O':
    case 'o':
      p.to_move = game::Colour::White;
      break;
    default:
      if (error)
        *error = std::string("malformed board: the side to move is '") +
                 Printable(compact.substr(64, 1)) + "' (use X or * for black, O for white)";
      return std::nullopt;
  }
  return p;
}

// Layout after stripping: side at index 0, "|" at index 1, squares from index 2, which makes 66.
// White is the digit 0 here, not the letter O of the board form.
std::optional<game::Position> ParsePositionString(const std::string& compact, std::string* error) {
  if (compact.size() != 66) {
    if (error)
      *error = "malformed PositionString: it has " + std::to_string(compact.size()) +
               " characters instead of 66";
    return std::nullopt;
  }
  game::Position p;
  if (compact[0] == '*') {
    p.to_move = game::Colour::Black;
  } else if (compact[0] == '0') {
    p.to_move = game::Colour::White;
  } else {
    if (error) *error = "malformed PositionString: the side to move must be * or 0";
    return std::nullopt;
  }
  for (int i = 0; i < 64; ++i) {
    const char c = compact[2 + i];
    if (c == '*') {
      p.black |= game::SquareBit(i);
    } else if (c == '0') {
      p.white |= game::SquareBit(i);
    } else if (c != '-') {
      if (error)
        *error = std::string("malformed PositionString: square ") + game::SquareName(i) + " is '" +
                 Printable(std::string(1, c)) + "' (use * for black, 0 for white, - for empty)";
      return std::nullopt;
    }
  }
  return p;
}

}  // namespace

const char* ColourName(game::Colour colour) {
  return colour == game::Colour::Black ? "black" : "white";
}

std::optional<Line> ParseTranscript(const std::string& text, std::string* error,
                                    const game::Position& start) {
  const std::string compact = WithoutSpaces(text);
  if (!LooksLikeTranscript(compact)) {
    if (error)
      *error = "malformed transcript \"" + Printable(text) + "\": expected moves like f5d6c3";
    return std::nullopt;
  }
  Line line;
  line.start = start;
  game::Position p = start;
  for (size_t i = 0; i < compact.size(); i += 2) {
    const std::string name = compact.substr(i, 2);
    // Numbers the moves as written, from 1, without the inferred passes, so an error points to the
    // right place in the user's text.
    const int number = static_cast<int>(i / 2) + 1;
    const int square = game::ParseSquare(name);
    // The shape check lets any digit through, so a name like "a9" is turned down here. It is known
    // to be a letter and a digit by now, so the message can quote it directly.
    if (square < 0) {
      if (error) *error = "move " + std::to_string(number) + " \"" + name + "\" is not a square";
      return std::nullopt;
    }
    // A pass is inserted only when another move follows. If the text ends where a side must pass,
    // no kPass is added and final still has that side to move.
    if (!game::LegalMoves(p)) {
      if (game::GameOver(p)) {
        if (error)
          *error = "move " + std::to_string(number) + " " + game::SquareName(square) +
                   " comes after the end of the game";
        return std::nullopt;
      }
      game::Pass(p);
      line.moves.push_back(kPass);
    }
    // Saved before Play is called on p, so the message names the side that tried the move.
    const game::Colour mover = p.to_move;
    if (!game::Play(p, square)) {
      if (error)
        *error = "move " + std::to_string(number) + " " + game::SquareName(square) +
                 " is not legal for " + ColourName(mover);
      return std::nullopt;
    }
    line.moves.push_back(square);
  }
  line.final = p;
  return line;
}

// Dropping passes loses nothing for a legal game, apart from a pass at the very end:
// ParseTranscript puts them back when it replays the text from the same start.
std::string FormatTranscript(const std::vector<int>& moves) {
  std::string text;
  for (int square : moves) {
    if (square != kPass) text += game::SquareName(square);
  }
  return text;
}

std::optional<game::Position> ParsePosition(const std::string& text, std::string* error) {
  const std::string compact = WithoutSpaces(text);
  // The bar is tested before any length, so a PositionString of the wrong size gets its own
  // message about the 66 characters instead of the general one below.
  if (compact.size() >= 2 && compact[1] == '|') return ParsePositionString(compact, error);
  if (compact.size() == 65 && !LooksLikeTranscript(compact)) return ParseBoardForm(compact, error);
  if (LooksLikeTranscript(compact)) {
    const std::optional<Line> line = ParseTranscript(compact, error);
    if (!line) return std::nullopt;
    return line->final;
  }
  if (error) {
    *error = "malformed position \"" + Printable(text) +
             "\": expected a transcript (f5d6c3), 64 squares and the side to move "
             "(\"---...--- X\") or a PositionString (\"*|---...\")";
  }
  return std::nullopt;
}

// Writes 64 squares, a space and the side. ParsePosition drops the space and gets the 65
// characters of the board form, so the output can be read back.
std::string FormatBoard(const game::Position& p) {
  std::string text;
  for (int i = 0; i < 64; ++i) {
    const uint64_t bit = game::SquareBit(i);
    text += (p.black & bit) ? 'X' : (p.white & bit) ? 'O' : '-';
  }
  text += p.to_move == game::Colour::Black ? " X" : " O";
  return text;
}

}  // namespace host
