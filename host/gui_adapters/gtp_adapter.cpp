/*
 * Answers GTP commands from a stream, one at a time. RunGtp reads a line, cleans it, splits off
 * the optional numeric id and hands the command to GtpAdapter, whose Reply it writes back with its
 * sign, the id and a closing blank line. The adapter keeps the game as a start position and moves,
 * and asks the engine only when a side has a real choice of move. Refused commands leave that game
 * unchanged.
 */
#include "host/gui_adapters/gtp_adapter.h"

#include <cctype>
#include <istream>
#include <ostream>

#include "host/gui_adapters/adapter_io.h"
#include "host/gui_adapters/tracked_game.h"
#include "host/input/bounded_line.h"
#include "host/input/read_number.h"
#include "host/input/text.h"
#include "host/notation/position_text.h"

namespace host {

namespace {

std::optional<game::Colour> ParseColour(const std::string& text) {
  const std::string lower = Lower(text);
  if (lower == "b" || lower == "black") return game::Colour::Black;
  if (lower == "w" || lower == "white") return game::Colour::White;
  return std::nullopt;
}

// As GTP asks: control characters other than tabs and newlines dropped,
// tabs made spaces, everything from "#" on a comment.
std::string Preprocess(const std::string& line) {
  std::string clean;
  for (char c : line) {
    if (c == '#') break;
    // Where char is signed, bytes from 0x80 up are negative and would fail the test against 32; as
    // unsigned they pass it and UTF-8 text is kept.
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '\t') {
      clean += ' ';
    } else if (u >= 32 && u != 127) {
      clean += c;
    }
  }
  return clean;
}

// The answer to one command: "=" or "?" with the text.
struct Reply {
  bool ok = true;
  std::string text;
};

Reply Success(const std::string& text = "") { return {true, text}; }
Reply Error(const std::string& text) { return {false, text}; }

// Board as text: columns a to h, rows 1 to 8 from the top, "X" black, "O"
// white, "." empty; no empty line, which would end the answer.
std::string BoardText(const game::Position& p) {
  // The leading newline puts the column letters on a line of their own below the "=", so they stay
  // aligned with the rows.
  std::string text = "\n  a b c d e f g h";
  for (int row = 0; row < 8; ++row) {
    text += '\n';
    text += static_cast<char>('1' + row);
    for (int column = 0; column < 8; ++column) {
      const uint64_t bit = game::SquareBit(game::SquareIndex(column, row));
      text += (p.black & bit) ? " X" : (p.white & bit) ? " O" : " .";
    }
  }
  text += "\nblack (X) ";
  text += std::to_string(game::DiscCount(p, game::Colour::Black));
  text += ", white (O) ";
  text += std::to_string(game::DiscCount(p, game::Colour::White));
  text += "; ";
  text += game::GameOver(p) ? std::string("game over")
                            : std::string(ColourName(p.to_move)) + " to move";
  return text;
}

// The state of one session: the game and whether `quit` came. It writes nothing itself; each
// command ends in a Reply that RunGtp sends, so a handler cannot break the framing by sending a
// part of an answer.
class GtpAdapter {
 public:
  explicit GtpAdapter(EngineSlot& engine) : engine_(engine) {}

  bool quit() const { return quit_; }

  // Command names are compared as sent, so "PLAY" is unknown, while colours, vertices and the game
  // name are lowered first. Arguments are checked before the game is touched.
  Reply Handle(const std::string& command, const std::vector<std::string>& args) {
    if (command == "protocol_version") return Success("2");
    if (command == "name") return Success(OneLine(engine_.Name()));
    if (command == "version") return Success(OneLine(engine_.version()));
    if (command == "known_command") {
      if (args.size() != 1) return Error("syntax error");
      for (const std::string& known : GtpCommands()) {
        if (known == args[0]) return Success("true");
      }
      return Success("false");
    }
    if (command == "list_commands") {
      std::string text;
      for (const std::string& known : GtpCommands()) text += (text.empty() ? "" : "\n") + known;
      return Success(text);
    }
    if (command == "list_games") return Success("Othello");
    if (command == "set_game") {
      if (args.size() != 1) return Error("syntax error");
      return Lower(args[0]) == "othello" ? Success() : Error("unsupported game");
    }
    if (command == "boardsize") {
      if (args.size() != 1 || !ReadWholeNumber(args[0])) return Error("syntax error");
      if (*ReadWholeNumber(args[0]) != 8) return Error("unacceptable size");
      // An accepted boardsize also starts a new game, just as clear_board does: the moves so far
      // are gone.
      game_.Reset(game::StartPosition());
      return Success();
    }
    if (command == "clear_board") {
      game_.Reset(game::StartPosition());
      return Success();
    }
    if (command == "komi") {
      // The number must be well formed but is not kept: FinalScore counts discs alone.
      if (args.size() != 1 || !ReadDecimalNumber(args[0])) return Error("syntax error");
      return Success();
    }
    if (command == "play") return Play(args);
    if (command == "genmove") return GenMove(args, true);
    if (command == "reg_genmove") return GenMove(args, false);
    if (command == "undo") return game_.Undo() ? Success() : Error("cannot undo");
    if (command == "showboard") return Success(BoardText(game_.current()));
    if (command == "final_score") return Success(FinalScore());
    if (command == "time_settings") return Numbers(args, 3);
    if (command == "time_left") {
      if (args.size() != 3 || !ParseColour(args[0])) return Error("syntax error");
      // With the colour checked, the two numbers left follow the same rule as those of
      // time_settings: whole and not negative.
      return Numbers({args[1], args[2]}, 2);
    }
    if (command == "quit") {
      quit_ = true;
      return Success();
    }
    return Error("unknown command");
  }

 private:
  // A name or version may not hold a newline: it would end the answer.
  static std::string OneLine(const std::string& text) {
    std::string line;
    for (char c : text) line += (c == '\n' || c == '\r') ? ' ' : c;
    return line;
  }

  // Clock commands are accepted (the plug-ins keep no clock) once checked.
  static Reply Numbers(const std::vector<std::string>& args, size_t count) {
    if (args.size() != count) return Error("syntax error");
    for (const std::string& arg : args) {
      if (!ReadWholeNumber(arg) || *ReadWholeNumber(arg) < 0) return Error("syntax error");
    }
    return Success();
  }

  Reply Play(const std::vector<std::string>& args) {
    if (args.size() != 2) return Error("syntax error");
    const std::optional<game::Colour> colour = ParseColour(args[0]);
    const std::string vertex = Lower(args[1]);
    const bool pass = vertex == "pass";
    // ParseSquare gives a negative number for text that is no square. The test below looks at it
    // only when the vertex is not a pass, so the value of kPass does not matter there.
    const int square = pass ? kPass : game::ParseSquare(vertex);
    if (!colour || (!pass && square < 0)) return Error("syntax error");
    if (!game_.Play(*colour, square)) return Error("illegal move");
    return Success();
  }

  // Finds a move for the colour asked, and records it when `play` is true. Example: White is to
  // move but has no legal move, and the GUI sends "genmove b". The pass is played on the copy, the
  // engine is asked for Black's move there, and game_.Play then records White's pass and Black's
  // move together.
  Reply GenMove(const std::vector<std::string>& args, bool play) {
    if (args.size() != 1 || !ParseColour(args[0])) return Error("syntax error");
    const game::Colour colour = *ParseColour(args[0]);
    if (game_.Over()) return Success("pass");
    // Work goes on in a copy, so that reg_genmove, a refused colour or a failed engine leaves no
    // implied pass behind in the real game.
    TrackedGame asked = game_;
    if (colour != asked.current().to_move) {
      // Quarry asks the same colour twice when the other side must pass.
      if (!asked.MustPass())
        return Error(std::string("it is ") + ColourName(asked.current().to_move) + "'s turn");
      asked.Play(kPass);
    }
    int square = kPass;
    // A side without a legal move gets "pass" at once, and the engine is not asked.
    if (!asked.MustPass()) {
      const MoveAnswer answer = engine_.Move(asked.so_far());
      // The game is still as it was before the request, so the GUI can send the same genmove
      // again, to a player that the slot has reopened if it had crashed.
      if (!answer.ok()) return Error(OneLine(engine_.Name() + " " + answer.reason));
      square = answer.square;
    }
    if (play) game_.Play(colour, square);
    return Success(square == kPass ? "pass" : game::SquareName(square));
  }

  // Black's disc margin, "B+12", "W+4" or "0"; when the game is over the
  // empty squares go to the winner, as in the host's match results.
  std::string FinalScore() const {
    // During a game this is the plain difference in discs. At the end, 40 black and 20 white discs
    // leave 4 empty squares, so Black counts 44 and the answer is "B+24". On equal counts neither
    // branch adds anything and the answer is "0".
    const game::Position& p = game_.current();
    int black = game::DiscCount(p, game::Colour::Black);
    int white = game::DiscCount(p, game::Colour::White);
    if (game_.Over()) {
      const int empty = 64 - black - white;
      if (black > white) black += empty;
      if (white > black) white += empty;
    }
    if (black == white) return "0";
    return black > white ? "B+" + std::to_string(black - white)
                         : "W+" + std::to_string(white - black);
  }

  EngineSlot& engine_;
  TrackedGame game_;
  bool quit_ = false;
};

}  // namespace

const std::vector<std::string>& GtpCommands() {
  // known_command and list_commands read this list, but Handle picks the command by its own
  // comparisons. A new command must be added in both places, or it would work without being
  // announced, or be announced and then refused as unknown.
  static const std::vector<std::string> commands = {
      "protocol_version", "name",       "version",   "known_command",
      "list_commands",    "list_games", "set_game",  "boardsize",
      "clear_board",      "komi",       "play",      "genmove",
      "reg_genmove",      "undo",       "showboard", "final_score",
      "time_settings",    "time_left",  "quit"};
  return commands;
}

// Example: "7 genmove b" is answered "=7 f5" and a blank line, and a refused command gets "?7"
// with the reason. A failed write ends the session with status 0, like the end of input, since
// nobody is left to answer.
int RunGtp(EngineSlot& engine, std::istream& in, std::ostream& out) {
  GtpAdapter adapter(engine);
  for (;;) {
    const GuiLine line = ReadGuiLine(in);
    if (line.kind == GuiLine::Kind::kEnd) return 0;
    if (line.kind == GuiLine::Kind::kTooLong) {
      // The id is lost with the line.
      if (!SendToGui(out,
                     "? line longer than " + std::to_string(kMaxLineLength) + " characters\n\n")) {
        return 0;
      }
      continue;
    }
    std::vector<std::string> words = Words(Preprocess(line.text));
    // Blank lines and lines holding nothing but a comment get no answer at all.
    if (words.empty()) continue;
    std::string id;
    // A first word that begins with a digit is taken as the id. If it is not a whole number that
    // fits a long, as in "12x", the error goes out without an id.
    if (std::isdigit(static_cast<unsigned char>(words[0][0]))) {
      if (!ReadWholeNumber(words[0])) {
        if (!SendToGui(out, "? syntax error\n\n")) return 0;
        continue;
      }
      // The id is kept as text and not as a number, so "007" comes back as "007".
      id = words[0];
      words.erase(words.begin());
      if (words.empty()) {
        if (!SendToGui(out, "?" + id + " syntax error\n\n")) return 0;
        continue;
      }
    }
    const std::string command = words[0];
    words.erase(words.begin());
    const Reply reply = adapter.Handle(command, words);
    // The space belongs to the text: a reply without text is "=7" and not "=7 ".
    const std::string text = reply.text.empty() ? "" : " " + reply.text;
    if (!SendToGui(out, (reply.ok ? "=" : "?") + id + text + "\n\n")) return 0;
    // Tested after the reply is sent, so `quit` gets its answer before the loop ends.
    if (adapter.quit()) return 0;
  }
}

}  // namespace host
