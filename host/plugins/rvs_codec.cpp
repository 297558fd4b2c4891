/*
 * Translates between game positions and the strings of the Rvs interface. ToPositionString writes
 * the 66 bytes a plug-in is asked with: side to move, separator, 64 squares. JudgeRvsReply sends
 * the answer through ParseMoveReply, which checks form and board range, and turns the resulting
 * kind into a move or a failure with its reason. Legality is left to TakeSquareIfLegal, so a kMove
 * is not yet a legal move.
 */
#include "host/plugins/rvs_codec.h"

#include <charconv>
#include <cstdlib>

#include "host/plugins/move_check.h"
#include "host/plugins/plugin_text.h"

namespace host {

std::string ToPositionString(const game::Position& p, bool black_is_star) {
  const bool mover_black = p.to_move == game::Colour::Black;
  std::string text;
  // The mover gets the same mark as its discs below: Black to move with black_is_star false gives
  // '0'.
  text += (mover_black == black_is_star) ? '*' : '0';
  text += '|';
  const char black = black_is_star ? '*' : '0';
  const char white = black_is_star ? '0' : '*';
  for (int i = 0; i < 64; ++i) {
    const uint64_t bit = game::SquareBit(i);
    text += (p.black & bit) ? black : (p.white & bit) ? white : '-';
  }
  return text;
}

MoveReply ParseMoveReply(const std::string& reply) {
  MoveReply result;
  // A Shift-JIS remark may hold the byte '|' as a second byte, so the remark
  // runs from the first separator to the last one.
  const size_t first = reply.find('|');
  const size_t last = reply.rfind('|');
  // Needs two separators and at least two bytes, letter and row, before the first. Each early
  // return leaves the kind at its default, kMalformed.
  if (first == std::string::npos || first == last || first < 2) return result;

  const char* row_begin = reply.data() + 1;
  const char* row_end = reply.data() + first;
  int row = 0;
  const auto [row_stop, row_error] = std::from_chars(row_begin, row_end, row);
  // The number must fill the whole field: "F5x|..." stops before the separator and is refused.
  if (row_error != std::errc() || row_stop != row_end) return result;

  const char* score_begin = reply.data() + last + 1;
  const char* score_end = reply.data() + reply.size();
  double score = 0.0;
  const auto [score_stop, score_error] = std::from_chars(score_begin, score_end, score);
  // An empty score is an error too. from_chars ignores the locale, so the decimal point is read
  // the same everywhere.
  if (score_error != std::errc() || score_stop != score_end) return result;

  // For "F5|a|b|0.5" the separators found are at 2 and 6, so the remark is the three bytes "a|b".
  result.remark = reply.substr(first + 1, last - first - 1);
  result.score = score;
  const char letter = reply[0];
  if (letter == '@') {
    result.kind = MoveReply::Kind::kRejected;
  } else if (letter == '?') {
    result.kind = MoveReply::Kind::kNoMove;
  } else {
    // Setting bit 0x20 folds upper case into lower, so 'F' and 'f' both give column 5.
    const int column = (letter | 0x20) - 'a';  // the reply prints column + 64
    if (column < 0 || column > 7 || row < 1 || row > 8) {
      result.kind = MoveReply::Kind::kOffBoard;
    } else {
      result.kind = MoveReply::Kind::kMove;
      // F5 becomes (5 - 1) * 8 + 5 = 37.
      result.square = (row - 1) * 8 + column;
    }
  }
  return result;
}

MoveAnswer JudgeRvsReply(const game::Position& position, const std::optional<std::string>& reply) {
  MoveAnswer answer;
  if (!reply) {
    answer.failure = Failure::kMalformed;
    answer.reason = "answered a null reply";
    return answer;
  }
  const MoveReply parsed = ParseMoveReply(*reply);
  // Kept for every kind, failures included; it is empty for a malformed reply, because the parser
  // fills it only once the whole form has passed.
  answer.remark = PluginText(parsed.remark);
  std::string quoted = "\"";  // not "\"" + ...: GCC 12 warns of an overlap that is none
  quoted += PluginText(*reply) + "\"";
  switch (parsed.kind) {
    case MoveReply::Kind::kMove:
      answer.score = parsed.score;
      TakeSquareIfLegal(position, parsed.square, game::SquareName(parsed.square), answer);
      break;
    case MoveReply::Kind::kOffBoard:
      answer.failure = Failure::kIllegal;
      answer.reason = "answered " + quoted + ", a square off the board";
      break;
    case MoveReply::Kind::kRejected:
      answer.failure = Failure::kRejected;
      answer.reason = "rejected the position " + ToPositionString(position);
      break;
    case MoveReply::Kind::kNoMove:
      answer.failure = Failure::kNoMove;
      // The wording holds only if callers ask solely about positions with a legal move; that is
      // not tested here.
      answer.reason = "answered no move although it has a legal move";
      break;
    case MoveReply::Kind::kMalformed:
      answer.failure = Failure::kMalformed;
      answer.reason = "answered " + quoted + ", which is not a move reply";
      break;
  }
  return answer;
}

}  // namespace host
