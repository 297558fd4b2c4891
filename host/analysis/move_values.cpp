/*
 * Values the moves of a position by one of three routes, chosen from what the engine reports. An
 * engine without values is asked for its move alone; one that values its own moves has those taken
 * over; otherwise each move is played on a copy of the game and the engine is asked about the
 * result. Both valued routes end in the same stable sort, and a failed engine call returns no
 * moves.
 */
#include "host/analysis/move_values.h"

#include <algorithm>

#include "host/plugins/plugin_values.h"

namespace host {

namespace {

GameSoFar After(const GameSoFar& game, int square) {
  GameSoFar next = game;
  next.moves.push_back(square);
  if (square == kPass) {
    game::Pass(next.current);
  } else {
    game::Play(next.current, square);
  }
  return next;
}

bool MustPass(const game::Position& p) { return game::LegalMoves(p) == 0 && !game::GameOver(p); }

int EmptySquares(const game::Position& p) { return 64 - game::CountDiscs(p.black | p.white); }

// The disc margin of a finished game for `side`, as the engines' solvers
// count it (empty squares to nobody).
int FinalMargin(const game::Position& p, game::Colour side) {
  return game::DiscCount(p, side) - game::DiscCount(p, game::Opponent(side));
}

// Moves without a value last; ties keep their order.
void BestFirst(std::vector<MoveValue>& moves) {
  std::stable_sort(moves.begin(), moves.end(), [](const MoveValue& a, const MoveValue& b) {
    // When both values are missing this is false either way round, which keeps the ordering a
    // strict weak one, as std::stable_sort requires.
    if (!a.value || !b.value) return a.value.has_value() && !b.value.has_value();
    return *a.value > *b.value;
  });
}

// The values the engine tells of its own moves; nullopt when it tells none.
std::optional<MoveValues> EnginesOwnValues(Player& engine, const GameSoFar& game,
                                           const ValueReport& report) {
  MoveAnswers each = engine.EachMove(game);
  MoveValues values;
  if (each.failure) {
    values.failure = each.failure;
    return values;
  }
  if (!each.given) return std::nullopt;
  const bool exact = EmptySquares(game.current) <= report.exact_empties;
  for (const MoveAnswer& answer : each.moves) {
    const std::optional<double> value = ReadValue(report, answer);
    values.moves.push_back({answer.square, value, value && (exact || answer.solved)});
  }
  BestFirst(values.moves);
  return values;
}

}  // namespace

MoveValues ValueMoves(Player& engine, const GameSoFar& game) {
  MoveValues values;
  if (game::GameOver(game.current)) return values;
  const game::Colour side = game.current.to_move;
  const ValueReport report = engine.Values();

  if (report.carrier == ValueReport::Carrier::kNone) {
    if (MustPass(game.current)) {
      values.moves.push_back({kPass, std::nullopt, false});
      return values;
    }
    const MoveAnswer answer = engine.Move(game);
    if (!answer.ok()) {
      values.failure = answer;
      return values;
    }
    values.moves.push_back({answer.square, std::nullopt, false});
    return values;
  }

  // A forced pass skips the engine's own values and goes through the loop below as the single move
  // kPass.
  if (!MustPass(game.current)) {
    if (std::optional<MoveValues> own = EnginesOwnValues(engine, game, report)) return *own;
  }

  std::vector<int> moves = game::Squares(game::LegalMoves(game.current));
  if (moves.empty()) moves.push_back(kPass);
  for (const int square : moves) {
    GameSoFar asked = After(game, square);
    MoveValue move{square, std::nullopt, false};
    if (game::GameOver(asked.current)) {
      move.value = FinalMargin(asked.current, side);
      move.exact = true;
      values.moves.push_back(move);
      continue;
    }
    const bool again = MustPass(asked.current);
    // The turn has now changed hands twice, so the answer is already from `side`'s view: +6 stays
    // +6 here, while without the pass it becomes -6.
    if (again) asked = After(asked, kPass);
    const MoveAnswer answer = engine.Move(asked);
    if (!answer.ok()) {
      // Values gathered for earlier moves are dropped, so a failure does not come with a partial
      // list.
      values.moves.clear();
      values.failure = answer;
      return values;
    }
    const std::optional<double> value = ReadValue(report, answer);
    if (value) move.value = again ? *value : -*value;
    // Empty squares are counted in the position asked: from 13 empties a move leaves 12, which an
    // `exact_empties` of 12 covers.
    move.exact = value && (answer.solved || EmptySquares(asked.current) <= report.exact_empties);
    values.moves.push_back(move);
  }
  BestFirst(values.moves);
  return values;
}

}  // namespace host
