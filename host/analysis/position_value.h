#pragma once
// The value of one position as an engine sees it, from black's side: the
// points of an evaluation graph.  Read as move_values.h reads the values of
// the moves, so that a graph and the hints of one engine agree.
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
PositionValue ValuePosition(const GameSoFar& game, const ValueReport& report, const AskEngine& ask);

}  // namespace host
