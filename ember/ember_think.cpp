#include "ember/ember_think.h"

#include <cstdio>
#include <cstring>

#include "ember/ember_board.h"
#include "ember/ember_colours.h"
#include "ember/ember_search.h"

const char kEmberName[] = "\x93\x94\x89\xce";  // 灯火
// ﾊﾞｰｼﾞｮﾝ情報 - 灯火
const char kEmberAboutCaption[] = "\xca\xde\xb0\xbc\xde\xae\xdd\x8f\xee\x95\xf1 - \x93\x94\x89\xce";
// 灯火 Version 1.01  (C) 灯火の作者
const char kEmberAboutText[] =
    "\x93\x94\x89\xce Version 1.01  (C) \x93\x94\x89\xce\x82\xcc\x8d\xec\x8e\xd2";
const char kEmberOutOfMemoryRemark[] = "OUT OF MEMORY";
const char kEmberNoBoardRemark[] = "NO BOARD";

uint8_t EmberOwnColour = 1;
uint8_t EmberOpponentColour = 2;

namespace {

char remark[kEmberRemarkSize];

// A legal square found without allocating: the first in a1, a2, ..., h8 order.
EmberMove FirstLegalSquare(const uint8_t* board, uint8_t colour) {
  for (int x = 0; x < 8; ++x) {
    for (int y = 0; y < 8; ++y) {
      if (CountFlips(board, x, y, colour) > 0) return {x, y};
    }
  }
  return {-1, -1};
}

}  // namespace

int EmberSearchDepth(const uint8_t* board) {
  // The deep search is for the last ten empty squares.  A colour code of 0
  // would count the empty squares as discs and send a nearly empty board into
  // a ten-ply search that never ends in practice.
  const int discs = CountDiscs(board, EmberOwnColour) + CountDiscs(board, EmberOpponentColour);
  const bool endgame =
      discs >= kEmberEndgameDiscs && CountDiscs(board, 0) <= 64 - kEmberEndgameDiscs;
  return endgame ? kEmberEndgameDepth : kEmberMidgameDepth;
}

const char* EmberThink(const uint8_t* board, int32_t opponent_colour, int32_t own_colour,
                       int32_t* move_x, int32_t* move_y) {
  if (board == nullptr || move_x == nullptr || move_y == nullptr) {
    if (move_x) *move_x = -1;
    if (move_y) *move_y = -1;
    std::snprintf(remark, sizeof remark, "%s", kEmberNoBoardRemark);
    return remark;
  }
  EmberOwnColour = static_cast<uint8_t>(own_colour);
  EmberOpponentColour = static_cast<uint8_t>(opponent_colour);

  const int depth = EmberSearchDepth(board);

  EmberSearchFailed = 0;
  int score = 0;
  EmberMove move = MinimaxSearch(board, EmberOwnColour, depth, &score);
  if (EmberSearchFailed) {
    // Answer rather than end the host: every list is freed already.
    if (move.x < 0) move = FirstLegalSquare(board, EmberOwnColour);
    std::snprintf(remark, sizeof remark, "%s", kEmberOutOfMemoryRemark);
  } else {
    std::snprintf(remark, sizeof remark, "STATE(%d)", score);
  }
  *move_x = move.x;
  *move_y = move.y;
  return remark;
}
