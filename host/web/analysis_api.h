#pragma once
// The page's hints and evaluation graphs: host/analysis's readings of an
// engine's answers, as JSON.  Only engines whose answers carry a value
// (RosterEngine::values) can give them.
//
// Hints, for the side to move ("side"), best first:
//   {"engine": "Kite", "side": "black", "moves": [{"square": "d3", "value": 2.5,
//    "exact": false}, ...], "seconds": 1.2}
// ("square" is "pass" when the side to move must pass).  Evaluations, one
// per position asked, in discs for black (null when the engine gave none):
//   {"engine": "Kite", "values": [{"black": -1.25, "exact": false}, ...], "seconds": 3.4}
#include <optional>
#include <vector>

#include "game/game_board.h"
#include "host/web/engine_roster.h"
#include "host/web/position_json.h"

namespace host::web {

// ApiError 422 when `engine` gives no values, 409 when the game is over,
// 502 when the engine fails.
Json HintsJson(const RosterEngine& engine, const game::Position& position,
               std::optional<double> time_limit);

// ApiError 422 when `engine` gives no values, 502 when the engine fails.
Json EvaluationJson(const RosterEngine& engine, const std::vector<game::Position>& positions,
                    std::optional<double> time_limit);

}  // namespace host::web
