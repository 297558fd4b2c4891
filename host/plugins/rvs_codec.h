#pragma once
// The Rvs interface seen from the host: the PositionString it sends, the
// MoveReply it reads back ("%c%d|%s|%f": column letter, row, remark, score)
// and what that answer means for the game.
#include <optional>
#include <string>

#include "game/game_board.h"
#include "host/player/player.h"

namespace host {

// The PositionString of `p`, empty squares as "-": the side to move first,
// `black_is_star` decides which colour is "*" (colour 1).
std::string ToPositionString(const game::Position& p, bool black_is_star = true);

struct MoveReply {
  enum class Kind {
    kMove,       // a column letter A..H (either case) and a row 1..8
    kOffBoard,   // well formed, but the square is not on the board
    kRejected,   // "@0|...": the plug-in refused the PositionString
    kNoMove,     // "?0|...": the plug-in found no legal move
    kMalformed,  // not a reply at all
  };
  Kind kind = Kind::kMalformed;
  int square = -1;     // 0..63 for kMove (a1 = 0, h8 = 63)
  std::string remark;  // the plug-in's bytes, Shift-JIS
  double score = 0.0;
};

MoveReply ParseMoveReply(const std::string& reply);

// What RvsThink answered to `position` (nullopt: a null pointer) means for
// its side to move; `seconds` is left to the caller.
MoveAnswer JudgeRvsReply(const game::Position& position, const std::optional<std::string>& reply);

}  // namespace host
