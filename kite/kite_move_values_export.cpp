// The browser build's extra export: Kite's value of every legal move, as the
// host's worker takes it from the search code it links
// (host/plugins/own_move_values.cpp), so that the page's hints are the
// engine's own values at the depth of the move it plays.
#include <cstring>

#include "kite/kite_search.h"
#include "kite/kite_search_rules.h"
#include "kite/kite_think.h"
#include "platform/plugin_export.h"
#include "rvs/rvs_protocol.h"

// Writes each legal move's MoveReply, in the order the root breaks ties, into
// `replies` (64 slots of kReplyBufferSize bytes, NUL-terminated), the index
// of the one the root's search plays into `best`, and returns their number:
// 0 for a PositionString that is not one or a side to move without a move.
PLUGIN_EXPORT int32_t KiteMoveValues(const char* position_string, char* replies, int32_t* best) {
  int8_t side;
  RvsBoard board;
  if (!ParsePositionString(position_string, &side, &board)) return 0;
  KiteMoveScore scores[64];
  const int count = SearchRootMoveScores(&board, side, scores);
  *best = 0;
  for (int i = 0; i < count; ++i) {
    const KiteMoveScore& move = scores[i];
    // The first of the best in the root's order is its move.
    if (move.score > scores[*best].score) *best = i;
    const char* reply =
        FormatMoveReply(move.column, move.row, kKiteSearchedRemark, KiteReplyScore(move.score));
    std::strncpy(replies + i * kReplyBufferSize, reply, kReplyBufferSize - 1);
    replies[i * kReplyBufferSize + kReplyBufferSize - 1] = '\0';
  }
  return count;
}
