/*
 * Turns an engine's values for positions into the page's JSON. Both calls open a player of their
 * own through OpenValuer, ask it for values, and let it go on return or on a throw, so no engine
 * state passes from one request to the next. Every refusal leaves as an ApiError, and an answer is
 * built only when no reading failed.
 */
#include "host/web/analysis_api.h"

#include <chrono>
#include <memory>

#include "host/analysis/move_values.h"
#include "host/analysis/position_value.h"
#include "host/lineup/player_kinds.h"
#include "host/notation/position_text.h"
#include "host/web/api_error.h"

namespace host::web {

namespace {

std::string EnginesWithValues(const RosterEngine& engine) {
  return engine.player.label +
         " gives no values (only its move): hints and graphs come from engines that score their "
         "positions, such as Kite, Ember and NBoard engine programs";
}

std::unique_ptr<Player> OpenValuer(const RosterEngine& engine, std::optional<double> time_limit) {
  // Checked before OpenPlayer, so an engine that cannot give values is never started just to be
  // refused.
  if (engine.values.carrier == ValueReport::Carrier::kNone) {
    throw ApiError(422, EnginesWithValues(engine));
  }
  PlayerOptions options;
  options.time_limit = time_limit;
  std::string error;
  std::unique_ptr<Player> player = OpenPlayer(engine.player, options, &error);
  if (!player) throw ApiError(502, engine.player.label + " could not be started: " + error);
  return player;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

Json HintsJson(const RosterEngine& engine, const game::Position& position,
               std::optional<double> time_limit) {
  if (game::GameOver(position)) throw ApiError(409, "the game is over in this position");
  // Taken before the player opens, so "seconds" includes the engine's start as well as its
  // thinking.
  const auto start = std::chrono::steady_clock::now();
  const std::unique_ptr<Player> player = OpenValuer(engine, time_limit);
  const MoveValues values = ValueMoves(*player, {position, {}, position});
  if (values.failure) throw ApiError(502, engine.player.label + " " + values.failure->reason);
  Json moves = Json::array();
  for (const MoveValue& move : values.moves) {
    moves.push_back({{"square", move.square == kPass ? "pass" : game::SquareName(move.square)},
                     {"value", move.value ? Json(*move.value) : Json(nullptr)},
                     {"exact", move.exact}});
  }
  return {{"engine", engine.player.label},
          {"side", ColourName(position.to_move)},
          {"moves", moves},
          {"seconds", SecondsSince(start)}};
}

Json EvaluationJson(const RosterEngine& engine, const std::vector<game::Position>& positions,
                    std::optional<double> time_limit) {
  const auto start = std::chrono::steady_clock::now();
  const std::unique_ptr<Player> player = OpenValuer(engine, time_limit);
  Json values = Json::array();
  // One player answers for all the positions in turn, so the start is paid once and the values
  // keep the order asked. With no positions the engine still opens and "values" is an empty array.
  for (const game::Position& position : positions) {
    const PositionValue value = ValuePosition(*player, {position, {}, position});
    // One failure gives up the whole answer, including the values already read: if the third of
    // five positions fails, the first two are not sent.
    if (value.failure) throw ApiError(502, engine.player.label + " " + value.failure->reason);
    values.push_back(
        {{"black", value.black ? Json(*value.black) : Json(nullptr)}, {"exact", value.exact}});
  }
  return {{"engine", engine.player.label}, {"values", values}, {"seconds", SecondsSince(start)}};
}

}  // namespace host::web
