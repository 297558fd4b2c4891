/*
 * Gives a position's value from Black's side, by the disc margin when the game is over and
 * otherwise from at most one engine call.
 */
#include "host/analysis/position_value.h"

#include "host/plugins/plugin_values.h"

namespace host {

PositionValue ValuePosition(Player& engine, const GameSoFar& game) {
  PositionValue result;
  const ValueReport report = engine.Values();
  const game::Position& p = game.current;
  // Tested before the carrier, so a finished game gets its margin even with an engine that reports
  // no values.
  if (game::GameOver(p)) {
    result.black =
        game::DiscCount(p, game::Colour::Black) - game::DiscCount(p, game::Colour::White);
    result.exact = true;
    return result;
  }
  if (report.carrier == ValueReport::Carrier::kNone) return result;
  GameSoFar asked = game;
  if (!game::LegalMoves(asked.current)) {
    game::Pass(asked.current);
    asked.moves.push_back(kPass);
  }
  const MoveAnswer answer = engine.Move(asked);
  if (!answer.ok()) {
    result.failure = answer;
    return result;
  }
  const std::optional<double> value = ReadValue(report, answer);
  if (!value) return result;
  // The answer is for the side to move in `asked`, after the pass if there was one: +4 with White
  // to move gives -4.
  result.black = asked.current.to_move == game::Colour::Black ? *value : -*value;
  const int empties = 64 - game::CountDiscs(asked.current.black | asked.current.white);
  result.exact = answer.solved || empties <= report.exact_empties;
  return result;
}

}  // namespace host
