/*
 * Serves the NBoard GUI line by line. RunNboard reads lines and passes them to NboardAdapter,
 * which tracks the game through `set game` and `move` and asks the engine on `go` and `hint`.
 * Handlers return a bool that means "keep going", not "the request succeeded": refused requests
 * are reported as a status line and the session continues. False travels up from a failed write or
 * from `quit` and ends the loop.
 */
#include "host/gui_adapters/nboard_adapter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <istream>
#include <ostream>

#include "host/analysis/move_values.h"
#include "host/gui_adapters/adapter_io.h"
#include "host/gui_adapters/tracked_game.h"
#include "host/input/bounded_line.h"
#include "host/input/printable.h"
#include "host/input/read_number.h"
#include "host/input/text.h"
#include "host/lineup/player_names.h"
#include "host/notation/position_text.h"

namespace host {

namespace {

// "F5", "PA": NBoard writes moves in capitals.
std::string MoveText(int square) {
  if (square == kPass) return "PA";
  std::string text = game::SquareName(square);
  text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

// Two decimals, without a negative zero: -0.001 is printed as "-0.00" and shown as "0.00".
std::string Decimal(double value) {
  char text[48];
  std::snprintf(text, sizeof text, "%.2f", value);
  const std::string shown = text;
  return shown == "-0.00" ? "0.00" : shown;
}

// One session's game, with the engine and the output stream, which it borrows; both must outlive
// it.
class NboardAdapter {
 public:
  NboardAdapter(EngineSlot& engine, std::ostream& out) : engine_(engine), out_(out) {}

  // False when the session is over (`quit`, or the GUI is gone).
  bool Handle(const std::string& line) {
    const std::vector<std::string> words = Words(line);
    if (words.empty()) return true;
    const std::string& command = words[0];
    if (command == "nboard") return Hello(words);
    if (command == "set") return Set(line, words);
    if (command == "move") return Move(words);
    if (command == "go") return Go();
    if (command == "hint") return Hint(words);
    if (command == "ping") return Ping(words);
    if (command == "learn") return Send("learned");
    if (command == "quit") return false;
    return true;  // unknown lines are ignored, as the protocol asks
  }

  // The one way out for every line, which adds the newline. Its result must be returned or tested
  // by the caller, or the loop would go on after the GUI has gone.
  bool Send(const std::string& line) { return SendToGui(out_, line + "\n"); }
  // Status texts may quote engines and GUIs (UTF-8, Japanese names and
  // remarks); NBoard reads nothing beyond Latin-1, so they go as ASCII.
  bool Status(const std::string& text) { return Send("status " + AsciiText(text)); }

 private:
  bool Hello(const std::vector<std::string>& words) {
    if (words.size() != 2 || words[1] != "2") {
      // Another version is answered with a remark, not a refusal: the name is still sent and the
      // session goes on.
      if (!Status("this engine speaks NBoard protocol version 2")) return false;
    }
    return Send("set myname " + NboardName(engine_.Source()));
  }

  bool Set(const std::string& line, const std::vector<std::string>& words) {
    if (words.size() < 2) return true;
    const std::string& what = words[1];
    if (what == "game") {
      // The record is cut from the raw line, because splitting into words would lose its spacing.
      // The first "game" in the line is the second word, as the only word before it is "set";
      // adding 4 steps over it.
      const size_t record = line.find("game") + 4;
      std::string error;
      if (!game_.LoadGgf(line.substr(record), &error)) {
        return Status("set game refused (" + error + "); the game is unchanged");
      }
      return true;
    }
    if (what == "depth") {
      // The plug-ins search to depths of their own; the value is only checked.
      if (words.size() != 3 || !ReadWholeNumber(words[2]) || *ReadWholeNumber(words[2]) < 1) {
        return Status("set depth needs a positive whole number");
      }
      return true;
    }
    if (what == "contempt") {
      if (words.size() != 3 || !ReadDecimalNumber(words[2])) {
        return Status("set contempt needs a number");
      }
      return true;
    }
    // Other settings are ignored without a status line, like unknown commands.
    return true;
  }

  bool Move(const std::vector<std::string>& words) {
    if (words.size() != 2) return Status("move needs one move, as in \"move F5\"");
    // The move may carry a value and a time: "F5/1.20/3.5" is cut to "F5" at the first slash.
    // Without a slash, find returns npos and substr keeps the whole word.
    const std::string token = words[1].substr(0, words[1].find('/'));
    const std::optional<int> square = ParseMoveToken(token);
    if (!square) return Status("move " + words[1] + ": \"" + token + "\" is not a move");
    if (!game_.Play(*square)) {
      return Status("move " + words[1] + " is not legal for " +
                    ColourName(game_.current().to_move) + "; the game is unchanged");
    }
    return true;
  }

  // Proposes a move but does not record it: the game changes when a `move` line arrives. Example:
  // f5 with score 1.5 after a quarter of a second gives "=== F5/1.50/0.25", and without a score
  // "=== F5//0.25", where the empty field keeps the time in its place.
  bool Go() {
    // A finished game is answered with a pass too, and the engine is asked in neither case.
    if (game_.Over() || game_.MustPass()) return Send("=== PA");
    const MoveAnswer answer = engine_.Move(game_.so_far());
    if (!answer.ok()) return Failed(answer);
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", answer.seconds);
    return Send("=== " + MoveText(answer.square) + "/" +
                (answer.score ? Decimal(*answer.score) : "") + "/" + seconds);
  }

  bool Hint(const std::vector<std::string>& words) {
    if (words.size() != 2 || !ReadWholeNumber(words[1]) || *ReadWholeNumber(words[1]) < 1) {
      return Status("hint needs a positive number of moves");
    }
    if (game_.Over()) return Status("the game is over: no moves to evaluate");
    const MoveValues values = ValueMoves(engine_, game_.so_far());
    if (values.failure) return Failed(*values.failure);
    // The count was checked to be at least 1, so the conversion to size_t cannot turn a negative
    // number into a huge one. "hint 5" with three values sends three lines.
    const size_t shown = std::min<size_t>(*ReadWholeNumber(words[1]), values.moves.size());
    for (size_t i = 0; i < shown; ++i) {
      const MoveValue& move = values.moves[i];
      // EVAL is required here: an engine without values gives 0.00.
      if (!Send("search " + MoveText(move.square) + " " + Decimal(move.value.value_or(0.0)) +
                " 0 " + (move.exact ? "100%" : "0"))) {
        return false;
      }
    }
    return true;
  }

  bool Ping(const std::vector<std::string>& words) {
    if (words.size() != 2 || !ReadWholeNumber(words[1])) return Status("ping needs a number");
    // The number goes back as it was written, so "ping 07" gets "pong 07".
    return Send("pong " + words[1]);
  }

  // Returns the result of the write, so an engine failure leaves the session open for the next
  // request.
  bool Failed(const MoveAnswer& answer) {
    return Status(NboardName(engine_.Source()) + " " + answer.reason);
  }

  EngineSlot& engine_;
  std::ostream& out_;
  TrackedGame game_;
};

}  // namespace

// Example: the label "My  Engine" becomes "My_Engine", two spaces making one "_". A label wholly
// outside ASCII shrinks to "_" and is replaced by "engine", as is an empty one. A source that
// cannot be read as a player is called "external".
std::string NboardName(const std::string& source) {
  const std::optional<PlayerSpec> player = ReadPlayerText(source, nullptr);
  const std::string label = player ? player->label : "external";
  std::string token;
  for (const char c : label) {
    const auto u = static_cast<unsigned char>(c);
    // The space is left out on purpose: it would split the name into two words.
    if (u > ' ' && u < 0x7f) {
      token += c;
    } else if (!token.ends_with('_')) {
      token += '_';
    }
  }
  return token.empty() || token == "_" ? "engine" : token;
}

int RunNboard(EngineSlot& engine, std::istream& in, std::ostream& out) {
  NboardAdapter adapter(engine, out);
  for (;;) {
    const GuiLine line = ReadGuiLine(in);
    if (line.kind == GuiLine::Kind::kEnd) return 0;
    if (line.kind == GuiLine::Kind::kTooLong) {
      if (!adapter.Status("a line of more than " + std::to_string(kMaxLineLength) +
                          " characters was ignored")) {
        return 0;
      }
      continue;
    }
    if (!adapter.Handle(line.text)) return 0;
  }
}

}  // namespace host
