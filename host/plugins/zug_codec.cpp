/*
 * Translates between the host's game positions and the zug plug-in interface. Outbound,
 * ZugRequestFor fills a ZugBoard and names which colour code belongs to the side to move. Inbound,
 * JudgeZugReply turns the coordinates and remark left by the plug-in into a MoveAnswer for that
 * same position, so both must be given the position the question was asked about.
 */
#include "host/plugins/zug_codec.h"

#include "host/plugins/move_check.h"
#include "host/plugins/plugin_text.h"

namespace host {

namespace {

bool OnBoard(int32_t x, int32_t y) { return x >= 0 && x < 8 && y >= 0 && y < 8; }

// "d4", or the raw coordinates when they are off the board.
std::string ZugSquareText(int32_t x, int32_t y) {
  if (OnBoard(x, y)) return game::SquareName(game::SquareIndex(x, y));
  std::string text = "(";  // not "(" + ...: GCC 12 warns of an overlap that is none
  text += std::to_string(x) + ", " + std::to_string(y) + ")";
  return text;
}

}  // namespace

void ToZugBoard(const game::Position& p, uint8_t board[kZugBoardSize], uint8_t black_code,
                uint8_t white_code) {
  for (int x = 0; x < 8; ++x) {
    for (int y = 0; y < 8; ++y) {
      const uint64_t bit = game::SquareBit(game::SquareIndex(x, y));
      // Each of the 64 squares is written, empty ones as 0, so nothing from an earlier use of the
      // array survives.
      board[ZugCellIndex(x, y)] = (p.black & bit) ? black_code : (p.white & bit) ? white_code : 0;
    }
  }
}

ZugRequest ZugRequestFor(const game::Position& position) {
  ZugRequest request;
  ToZugBoard(position, request.board, kZugColour1, kZugColour2);
  const bool black = position.to_move == game::Colour::Black;
  request.own_colour = black ? kZugColour1 : kZugColour2;
  request.opponent_colour = black ? kZugColour2 : kZugColour1;
  return request;
}

MoveAnswer JudgeZugReply(const game::Position& position, const ZugReply& reply) {
  MoveAnswer answer;
  answer.remark = PluginText(reply.remark.value_or(""));  // a null remark shows as empty
  const int32_t x = reply.move_x;
  const int32_t y = reply.move_y;
  // Only the pair counts as no move. One coordinate alone at kZugNoMove falls through to the
  // checks below.
  if (x == kZugNoMove && y == kZugNoMove) {
    answer.failure = Failure::kNoMove;
    answer.reason = "answered no move although it has a legal move";
  } else if (!OnBoard(x, y)) {
    answer.failure = Failure::kIllegal;
    answer.reason = "answered " + ZugSquareText(x, y) + ", a square off the board";
  } else {
    // Both coordinates are within 0 to 7 here, which SquareIndex needs.
    TakeSquareIfLegal(position, game::SquareIndex(x, y), ZugSquareText(x, y), answer);
  }
  return answer;
}

}  // namespace host
