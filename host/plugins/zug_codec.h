#pragma once
// The zug interface seen from the host: the ZugBoard and colour codes it
// sends, the out-parameters and remark it reads back, and what they mean for
// the game.  The host plays black as kZugColour1 and white as kZugColour2.
#include <cstdint>
#include <optional>
#include <string>

#include "game/game_board.h"
#include "host/player/player.h"
#include "zug/zug_interface.h"

namespace host {

// The arguments of one zug_think call.
struct ZugRequest {
  ZugBoard board = {};
  int32_t own_colour = kZugColour1;
  int32_t opponent_colour = kZugColour2;
  int32_t move_x = kZugNoMove;  // what the out-parameters hold before the call
  int32_t move_y = kZugNoMove;
};

// The ZugBoard of `p` with the given codes for black and white discs.
void ToZugBoard(const game::Position& p, uint8_t board[kZugBoardSize], uint8_t black_code,
                uint8_t white_code);

ZugRequest ZugRequestFor(const game::Position& position);

// What zug_think left in its out-parameters and returned.
struct ZugReply {
  int32_t move_x = kZugNoMove;
  int32_t move_y = kZugNoMove;
  std::optional<std::string> remark;  // nullopt: a null pointer
};

// What `reply` means for the side to move of `position`; `seconds` is left
// to the caller.
MoveAnswer JudgeZugReply(const game::Position& position, const ZugReply& reply);

}  // namespace host
