#pragma once
// Positions and moves as the page reads them.  A position is
//   {"position": "<64 squares a1..h8: - X O> X|O", "board": "<the 64 squares>",
//    "to_move": "black"|"white", "legal": ["d3", ...], "discs": {"black": 2, "white": 2},
//    "over": false}
// and a move {"colour": "black", "square": "f5"|"pass", "flips": ["e5"], ...}.
#include <nlohmann/json.hpp>
#include <string>

#include "game/game_board.h"
#include "host/player/game_record.h"

namespace host::web {

using Json = nlohmann::json;

Json PositionJson(const game::Position& position);

// The move `move` made in `before`: its square, the discs it turned, the
// remark and score when an engine gave them.
Json MoveJson(const MoveRecord& move, const game::Position& before);

// The text of `json` for a response; text that is not UTF-8 is replaced
// rather than refused.
std::string JsonText(const Json& json);

}  // namespace host::web
