#pragma once
// Reading an Rvs MoveReply ("%c%d|%s|%f": column letter, row, remark, score).
#include <string>

namespace host {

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

}  // namespace host
