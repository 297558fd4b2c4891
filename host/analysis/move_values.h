#pragma once
// The value of every legal move of a position, as an engine sees it: what
// every hint shows (NBoard's `hint`, the web page, terminal play).  Where the
// engine tells its own value of each move (Player::EachMove: Kite and Ember
// of this build), those are the values, so that the best of them is the move
// and the value the engine answers for the position itself.  Otherwise the
// engine is asked about the position after each move and its value, read
// from its answer (host/plugins/plugin_values.h), is turned to the side to
// move.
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
  std::vector<MoveValue> moves;  // best first, ties as ValueMoves says
  // The engine call that failed; `moves` is then empty.
  std::optional<MoveAnswer> failure;
};

// Values every legal move of `game.current` (the pass alone when the side
// to move must pass) with `engine`:
// - when the engine gives its own values of the moves (Player::EachMove),
//   each move is worth its value there, exact when the position has at most
//   `exact_empties` empty squares; ties stay in the engine's order, so that
//   the first move is the one it plays;
// - otherwise the position after each move is asked about; when the
//   opponent must pass there, the position after that pass, whose value is
//   already the side to move's; a move that ends the game is worth its
//   final disc margin without asking; exact when the position asked has at
//   most `exact_empties` empty squares, or the answer says it solved the
//   game (MoveAnswer::solved); ties in square order.
// `exact_empties` and how the answers carry values are engine.Values().  An
// engine that reports no value (carrier kNone) is asked once, about `game`
// itself: its move alone comes back, without a value.  An unfinished game
// is required; a finished one gives no moves.
MoveValues ValueMoves(Player& engine, const GameSoFar& game);

}  // namespace host
