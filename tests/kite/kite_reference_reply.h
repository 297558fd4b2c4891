#pragma once
// Kite's reply as the plain searches give it: the answer every faster search
// must reproduce byte for byte.
#include <string>

#include "kite/kite_search_reference.h"
#include "kite/kite_think.h"
#include "rvs/rvs_protocol.h"

namespace kite_test {

inline std::string ReferenceReply(const std::string& position_string) {
  int8_t side;
  RvsBoard board;
  if (!ParsePositionString(position_string.c_str(), &side, &board)) return FormatRejectedReply();
  int column = -1;
  int row = 0;
  int score = 0;
  const char* remark = ReferenceSearchRoot(&board, side, &column, &row, &score);
  return FormatMoveReply(column, row, remark, KiteReplyScore(score));
}

}  // namespace kite_test
