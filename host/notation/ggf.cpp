/*
 * Writes games as bracketed GGF properties and reads them back in two stages. FormatGgf and
 * FormatGgfGame build their text from the same board and move helpers, the second replaying bare
 * squares to learn who made each move. ParseGgf checks syntax, the game's name and the board but
 * not whether moves are legal; ReplayGgf takes its result and checks turn order and legality by
 * playing it. On failure both return nullopt and fill `error` only when the pointer is not null.
 */
#include "host/notation/ggf.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "host/input/printable.h"
#include "host/input/read_number.h"
#include "host/input/text.h"
#include "host/notation/position_text.h"

namespace host {

namespace {

// A label "a]b" is written "a\]b", so its bracket does not close the property early; ParseGgf
// drops the backslash again.
std::string Escape(const std::string& value) {
  std::string out;
  for (char c : value) {
    if (c == ']' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

std::string Date(std::time_t date) {
  std::tm utc{};
  gmtime_r(&date, &utc);
  char text[40];
  std::strftime(text, sizeof text, "%Y.%m.%d_%H:%M:%S.GMT", &utc);
  return text;
}

std::string Result(const GameRecord& record) {
  const int margin = record.BlackScore() - record.WhiteScore();
  char text[32];
  // 38 discs to 26 gives "+12.000". "%+d" would put a sign on zero as well, so a draw is spelled
  // out separately.
  std::snprintf(text, sizeof text, "%+d.000", margin);
  std::string result = margin == 0 ? "0.000" : text;
  if (record.forfeit) result += record.forfeit->failure == Failure::kTimedOut ? ":t" : ":r";
  return result;
}

std::string Board(const game::Position& p) {
  std::string text = "8 ";
  for (int i = 0; i < 64; ++i) {
    const uint64_t bit = game::SquareBit(i);
    text += (p.black & bit) ? '*' : (p.white & bit) ? 'O' : '-';
  }
  text += p.to_move == game::Colour::Black ? " *" : " O";
  return text;
}

std::optional<game::Position> ParseBoard(const std::string& value, std::string* error) {
  // Whitespace is dropped first, so spacing and line breaks in the value do not matter. What
  // remains is 1 + 64 + 1 = 66 characters, with the squares at 1 to 64 and the side to move at 65.
  std::string cells;
  for (char c : value) {
    if (!std::isspace(static_cast<unsigned char>(c))) cells += c;
  }
  // "8", 64 squares, the side to move.
  if (cells.size() != 66 || cells[0] != '8') {
    if (error) *error = "BO is not an 8x8 board";
    return std::nullopt;
  }
  game::Position p;
  for (int i = 0; i < 64; ++i) {
    const char c = cells[1 + i];
    if (c == '*') {
      p.black |= game::SquareBit(i);
    } else if (c == 'O' || c == 'o') {
      p.white |= game::SquareBit(i);
    } else if (c != '-') {
      if (error) *error = "BO has an unknown square '" + Printable(std::string(1, c)) + "'";
      return std::nullopt;
    }
  }
  const char side = cells[65];
  if (side == '*') {
    p.to_move = game::Colour::Black;
  } else if (side == 'O' || side == 'o') {
    p.to_move = game::Colour::White;
  } else {
    if (error) *error = "BO has no side to move";
    return std::nullopt;
  }
  return p;
}

}  // namespace

// Seconds as GGF writes clocks, [[h:]m]:s: "00:05", "01:30", "1:00:00";
// fractions of a second kept to the millisecond.
std::string GgfClock(double seconds) {
  // Rounding to whole milliseconds before splitting lets a fraction carry: 59.9996 s becomes 60000
  // ms and prints "01:00", where rounding the seconds alone could print "00:60.000".
  const long long millis = std::llround(seconds * 1000.0);
  const long long whole = millis / 1000;
  char text[48];
  char second[16];
  if (millis % 1000 == 0) {
    std::snprintf(second, sizeof second, "%02lld", whole % 60);
  } else {
    std::snprintf(second, sizeof second, "%02lld.%03lld", whole % 60, millis % 1000);
  }
  // The hour appears only when needed: 3725 s is 1 hour, 62 % 60 = 2 minutes and 5 seconds,
  // "1:02:05", while 90 s is "01:30".
  if (whole >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%s", whole / 3600, whole / 60 % 60, second);
  } else {
    std::snprintf(text, sizeof text, "%02lld:%s", whole / 60, second);
  }
  return std::string("00:00/") + text + "/00:00";
}

std::string FormatGgfMove(const MoveRecord& move) {
  std::string text = move.colour == game::Colour::Black ? "B[" : "W[";
  text += move.square == kPass ? "PA" : game::SquareName(move.square);
  if (!move.opening && move.square != kPass) {
    // No evaluation: the engines' scores are in units of their own.
    char seconds[32];
    // The empty field between the slashes keeps the time in third place, where ParseGgfMoveField
    // looks for it.
    std::snprintf(seconds, sizeof seconds, "//%.2f", move.seconds);
    text += seconds;
  }
  return text + "]";
}

std::string FormatGgfGame(const game::Position& start, const std::vector<int>& moves) {
  std::string text = "(;GM[Othello]PC[reversi]TY[8]BO[" + Board(start) + "]";
  game::Position p = start;
  for (int square : moves) {
    MoveRecord move;
    // The colour has to be read before the move is played, because playing changes the side to
    // move. The moves are expected to be legal from `start`, with passes given as kPass.
    move.colour = p.to_move;
    move.square = square;
    // Bare squares come with no thinking time; marking them as opening moves makes FormatGgfMove
    // leave the time out.
    move.opening = true;
    text += FormatGgfMove(move);
    if (square == kPass) {
      game::Pass(p);
    } else {
      game::Play(p, square);
    }
  }
  return text + ";)";
}

std::string FormatGgf(const GameRecord& record) {
  std::string text = "(;GM[Othello]PC[reversi]DT[" + Date(record.date) + "]PB[" +
                     Escape(record.black) + "]PW[" + Escape(record.white) + "]";
  // A game still being played (or left before its end) has no result yet.
  if (record.forfeit || game::GameOver(record.final)) text += "RE[" + Result(record) + "]";
  if (record.time_limit) text += "TI[" + GgfClock(*record.time_limit) + "]";
  text += "TY[8]BO[" + Board(record.start) + "]";
  for (const MoveRecord& move : record.moves) text += FormatGgfMove(move);
  text += ";)";
  return text;
}

bool IsOthelloGame(const std::string& gm) { return Lower(gm) == "othello"; }

std::optional<GgfMoveField> ParseGgfMoveField(const std::string& value) {
  // Other tools write passes as "PA", "pass", "PASS" or "--", and leave
  // fields empty ("d3//1.05", "d3/").
  std::vector<std::string> fields(1);
  // Empty fields are kept so that positions stay meaningful: "d3//1.05" splits into "d3", "" and
  // "1.05". The vector starts with one field, so fields[0] exists even for an empty value.
  for (char c : value) {
    if (c == '/') {
      fields.emplace_back();
    } else if (!std::isspace(static_cast<unsigned char>(c))) {
      fields.back() += c;
    }
  }
  GgfMoveField field;
  if (IsPassToken(fields[0])) {
    field.square = kPass;
  } else {
    // kPass is itself negative, so passes must be recognised before this branch and the negative
    // test must stay inside it.
    field.square = game::ParseSquare(Lower(fields[0]));
    if (field.square < 0) return std::nullopt;
  }
  // A field that is absent leaves its optional empty, and anything after the third field is
  // ignored.
  if (fields.size() > 1) field.eval = ReadAnyNumber(fields[1]);
  if (fields.size() > 2) field.seconds = ReadAnyNumber(fields[2]);
  return field;
}

std::optional<GgfGame> ParseGgf(const std::string& text, std::string* error) {
  // Text ahead of the first "(;" is skipped, and parsing stops at the matching ";)", so whatever
  // follows the record is not looked at.
  const size_t open = text.find("(;");
  if (open == std::string::npos) {
    if (error) *error = "no GGF record (it starts with \"(;\")";
    return std::nullopt;
  }
  GgfGame game;
  bool has_board = false;
  size_t i = open + 2;
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    // `i` may equal the text's size after the whitespace loop; compare accepts that position and
    // simply finds no match. GM and BO are checked only here, at the end, because properties may
    // come in any order.
    if (text.compare(i, 2, ";)") == 0) {
      if (!IsOthelloGame(game.properties["GM"])) {
        if (error) *error = "not an Othello record (GM is not Othello)";
        return std::nullopt;
      }
      if (!has_board) {
        if (error) *error = "the record has no BO board";
        return std::nullopt;
      }
      return game;
    }
    std::string name;
    while (i < text.size() && std::isupper(static_cast<unsigned char>(text[i]))) name += text[i++];
    // A property name is a run of capitals directly followed by "[". An empty name also catches
    // stray characters, which would otherwise keep the loop from advancing.
    if (name.empty() || i >= text.size() || text[i] != '[') {
      if (error) *error = "malformed GGF near offset " + std::to_string(i);
      return std::nullopt;
    }
    ++i;
    std::string value;
    while (i < text.size() && text[i] != ']') {
      // The character after a backslash is taken literally, so "\]" does not end the value. A
      // backslash that is the very last character is kept, and the value is then reported as not
      // closed.
      if (text[i] == '\\' && i + 1 < text.size()) ++i;
      value += text[i++];
    }
    if (i >= text.size()) {
      if (error) *error = "property " + name + " is not closed";
      return std::nullopt;
    }
    ++i;
    if (name == "B" || name == "W") {
      // "f5", "PA", with optional "/evaluation/time" after the move.
      game.movers.push_back(name == "B" ? game::Colour::Black : game::Colour::White);
      const std::optional<GgfMoveField> move = ParseGgfMoveField(value);
      if (!move) {
        if (error) *error = "move \"" + Printable(value) + "\" is not a square";
        return std::nullopt;
      }
      // The mover was pushed just before, and a move that fails to parse returns at once, so index
      // i means the same move in both vectors. ReplayGgf relies on that; evaluation and time are
      // dropped here.
      game.moves.push_back(move->square);
    } else if (name == "BO") {
      const std::optional<game::Position> board = ParseBoard(value, error);
      if (!board) return std::nullopt;
      game.start = *board;
      has_board = true;
    } else {
      // emplace leaves an existing entry alone, so a repeated property keeps its first value,
      // whereas a repeated BO replaces the board.
      game.properties.emplace(name, value);
    }
  }
  // Reached when the text stops right after a closed property or after the opening "(;". Trailing
  // whitespace without ";)" ends in the malformed error above instead.
  if (error) *error = "the record does not end with \";)\"";
  return std::nullopt;
}

std::optional<game::Position> ReplayGgf(const GgfGame& game, std::string* error) {
  game::Position p = game.start;
  int number = 0;
  for (size_t i = 0; i < game.moves.size(); ++i) {
    const int square = game.moves[i];
    ++number;
    // Turn order is checked before the move itself, since a skipped pass shows up here as two
    // moves in a row by one colour.
    if (game.movers[i] != p.to_move) {
      if (error)
        *error = "move " + std::to_string(number) + " is marked for " + ColourName(game.movers[i]) +
                 " but " + ColourName(p.to_move) + " is to move";
      return std::nullopt;
    }
    if (square == kPass) {
      // Both tests are needed: when the game is over the side to move has no legal move either,
      // yet a pass is still refused.
      if (game::LegalMoves(p) || game::GameOver(p)) {
        if (error)
          *error = "move " + std::to_string(number) + ": a pass although " + ColourName(p.to_move) +
                   " can move or the game is over";
        return std::nullopt;
      }
      game::Pass(p);
    } else if (!game::Play(p, square)) {
      if (error)
        *error = "move " + std::to_string(number) + ": " + game::SquareName(square) +
                 " is not legal for " + ColourName(p.to_move);
      return std::nullopt;
    }
  }
  return p;
}

}  // namespace host
