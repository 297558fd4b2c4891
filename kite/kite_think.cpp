#include "kite/kite_think.h"

#include "kite/kite_search.h"
#include "rvs/rvs_protocol.h"

// ムーノ
const char kKiteName[] = "\x83\x80\x81\x5b\x83\x6d";

float KiteReplyScore(int score) {
  // The exact product of the integer and the float constant fits a double,
  // so the one rounding to float happens on the conversion, on every target.
  return static_cast<float>(static_cast<double>(score) * static_cast<double>(0.01f));
}

const char* KiteThink(const char* position_string) {
  int8_t side;
  RvsBoard board;
  if (!ParsePositionString(position_string, &side, &board)) return FormatRejectedReply();

  int column = -1;
  int row = 0;  // printed when there is no legal move: "?0|..."
  int score = 0;
  const char* remark = SearchRoot(&board, side, &column, &row, &score);
  return FormatMoveReply(column, row, remark, KiteReplyScore(score));
}
