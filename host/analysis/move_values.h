#pragma once
// The value of every legal move of a position, as an engine sees it: the
// engine is asked about the position after each move and its value, read
// from its answer (host/plugins/plugin_values.h), is turned to the side to
// move.  The NBoard adapter's hints use it; so can anything else that shows
// hints.
#include <functional>
#include <optional>
#include <vector>

#include "host/player/player.h"

namespace host {

struct MoveValue {
  int square = kPass;  // kPass when the side to move must pass
  // Discs, from the side to move of the position valued; nullopt when the
  // engine gave none.
  std::optional<double> value;
  bool exact = false;  // the end of the game was reached (or solved)
};

struct MoveValues {
  std::vector<MoveValue> moves;  // best first, ties in square order
  // The engine call that failed; `moves` is then empty.
  std::optional<MoveAnswer> failure;
};

// One engine call: a move for the side to move of the game, which has one.
using AskEngine = std::function<MoveAnswer(const GameSoFar&)>;

// Values every legal move of `game.current` (the pass alone when the side
// to move must pass) with the engine behind `ask`:
// - the position after the move is asked about; when the opponent must
//   pass there, the position after that pass, whose value is already the
//   side to move's;
// - a move that ends the game is worth its final disc margin without
//   asking;
// - exact when the position asked has at most `report.exact_empties` empty
//   squares, or the answer says it solved the game (MoveAnswer::solved).
// An engine that reports no value (report.carrier kNone) is asked once,
// about `game` itself: its move alone comes back, without a value.  An
// unfinished game is required; a finished one gives no moves.
MoveValues ValueMoves(const GameSoFar& game, const ValueReport& report, const AskEngine& ask);

}  // namespace host
