#include "host/plugins/rvs_reply.h"

#include <charconv>
#include <cstdlib>

namespace host {

MoveReply ParseMoveReply(const std::string& reply) {
  MoveReply result;
  // A Shift-JIS remark may hold the byte '|' as a second byte, so the remark
  // runs from the first separator to the last one.
  const size_t first = reply.find('|');
  const size_t last = reply.rfind('|');
  if (first == std::string::npos || first == last || first < 2) return result;

  const char* row_begin = reply.data() + 1;
  const char* row_end = reply.data() + first;
  int row = 0;
  const auto [row_stop, row_error] = std::from_chars(row_begin, row_end, row);
  if (row_error != std::errc() || row_stop != row_end) return result;

  const char* score_begin = reply.data() + last + 1;
  const char* score_end = reply.data() + reply.size();
  double score = 0.0;
  const auto [score_stop, score_error] = std::from_chars(score_begin, score_end, score);
  if (score_error != std::errc() || score_stop != score_end) return result;

  result.remark = reply.substr(first + 1, last - first - 1);
  result.score = score;
  const char letter = reply[0];
  if (letter == '@') {
    result.kind = MoveReply::Kind::kRejected;
  } else if (letter == '?') {
    result.kind = MoveReply::Kind::kNoMove;
  } else {
    const int column = (letter | 0x20) - 'a';  // the reply prints column + 64
    if (column < 0 || column > 7 || row < 1 || row > 8) {
      result.kind = MoveReply::Kind::kOffBoard;
    } else {
      result.kind = MoveReply::Kind::kMove;
      result.square = (row - 1) * 8 + column;
    }
  }
  return result;
}

}  // namespace host
