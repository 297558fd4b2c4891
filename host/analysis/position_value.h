#pragma once
// The value of one position as an engine sees it, from black's side: the
// points of an evaluation graph.  It is the engine's answer for the position,
// which is also the value of its best hint there (move_values.h).
#include <optional>

#include "host/analysis/move_values.h"

namespace host {

struct PositionValue {
  std::optional<double> black;        // discs for black; nullopt when the engine gives none
  bool exact = false;                 // the end of the game was reached (or solved)
  std::optional<MoveAnswer> failure;  // the engine call that failed
};

// Values `game.current`:
// - a finished game is worth its final disc margin, without asking;
// - when the side to move must pass, the position after the pass is asked;
// - otherwise the engine's answer for the side to move, turned to black's.
// An engine that reports no value is not asked.
// The engine's answers carry values as engine.Values() says.
PositionValue ValuePosition(Player& engine, const GameSoFar& game);

}  // namespace host
