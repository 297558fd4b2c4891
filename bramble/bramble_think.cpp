#include "bramble/bramble_think.h"

#include <cstring>

#include "bramble/bramble_bit_evaluate.h"
#include "bramble/bramble_bit_midgame.h"
#include "bramble/bramble_bitboard.h"
#include "bramble/bramble_endgame.h"
#include "bramble/bramble_evaluate.h"
#include "bramble/bramble_remarks.h"
#include "bramble/bramble_search.h"
#include "bramble/bramble_settings.h"
#include "rng/draw_random.h"

namespace {

constexpr int kIllegalScore = -10000;
constexpr int kRootStart = -30000;

// Every answer but the one-empty-square one is copied here; it stays valid
// until the next call.
char RemarkBuffer[256];

const char* Answer(BrambleRemark remark) {
  std::strcpy(RemarkBuffer, BrambleRemarks[remark]);
  return RemarkBuffer;
}

}  // namespace

int SearchRootPlain(const BrambleBoard* root, CandidateList* list, BrambleMode mode,
                    int32_t* move_x, int32_t* move_y) {
  BrambleBoard child;
  int best = kRootStart;
  int taken = 0;
  for (int n = 0; n < list->count; ++n) {
    if (mode == kBrambleWinLoss && best > 0) break;
    const CandidateSquare s = list->entries[n];
    if (!PlayAndFlip(root, &child, s.x, s.y, 1)) continue;
    const CandidateSquare played = EnterChildList(list, n);
    int v;
    if (mode == kBrambleExact) {
      v = BrambleExactSolve(&child, list, -1, best, 0);
    } else if (mode == kBrambleWinLoss) {
      v = BrambleWinLossSolve(&child, list, -1, best, 0);
    } else {
      v = BrambleMidgameSearch(&child, list, -1, best, 1, 0);
    }
    LeaveChildList(list, n, played);
    // Equal midgame scores are settled by one draw each.
    if (!taken || v > best || (mode == kBrambleMidgame && v == best && (DrawRandom() & 1))) {
      taken = 1;
      *move_x = s.x - 1;
      *move_y = s.y - 1;
      best = v;
    }
  }
  return best;
}

namespace {

// The midgame root loop of SearchRootPlain on the disc sets: the same
// children in the same order with the same bounds, so the same values and
// the same draws.
int SearchMidgameRoot(const BrambleBoard* root, CandidateList* list, int32_t* move_x,
                      int32_t* move_y) {
  const BitPosition p = ToBitPosition(root);
  BitCandidates bits = ToBitCandidates(list);
  int best = kRootStart;
  int taken = 0;
  for (int n = 0; n < bits.count; ++n) {
    const int square = bits.squares[n];
    const uint64_t flipped = FlippedBy(p.own, p.opponent, square);
    if (!flipped) continue;
    --bits.count;
    bits.squares[n] = bits.squares[bits.count];
    const int v = BrambleMidgameSearchBits(p.own | flipped | BitOf(square), p.opponent & ~flipped,
                                           &bits, -1, best, 1, 0);
    bits.squares[n] = static_cast<uint8_t>(square);
    ++bits.count;
    if (!taken || v > best || (v == best && (DrawRandom() & 1))) {
      taken = 1;
      *move_x = list->entries[n].x - 1;
      *move_y = list->entries[n].y - 1;
      best = v;
    }
  }
  return best;
}

}  // namespace

int SearchRoot(const BrambleBoard* root, CandidateList* list, BrambleMode mode, int32_t* move_x,
               int32_t* move_y) {
  if (mode == kBrambleExact) return BrambleExactRoot(root, list, move_x, move_y);
  if (mode == kBrambleMidgame) return SearchMidgameRoot(root, list, move_x, move_y);
  // Win/loss mode keeps the plain search: which losing move it keeps depends
  // on the order in which the plain search meets its cut-offs.
  return SearchRootPlain(root, list, mode, move_x, move_y);
}

void SelectionSortCandidates(CandidateList* list, int scores[]) {
  for (int b = 0; b < list->count - 1; ++b) {
    int top = b;
    for (int n = b + 1; n < list->count; ++n) {
      if (scores[n] > scores[top]) top = n;
    }
    const CandidateSquare square = list->entries[top];
    list->entries[top] = list->entries[b];
    list->entries[b] = square;
    const int score = scores[top];
    scores[top] = scores[b];
    scores[b] = score;
    if (score == kIllegalScore) return;
  }
}

void OrderCandidatesPlain(const BrambleBoard* board, CandidateList* list) {
  int scores[kCandidateCapacity];
  int legal = 0;
  BrambleBoard trial;
  for (int n = 0; n < list->count; ++n) {
    const CandidateSquare s = list->entries[n];
    if (PlayAndFlip(board, &trial, s.x, s.y, 1)) {
      // The root list still holds the square just played.
      scores[n] = BrambleEvaluate(&trial, list);
      ++legal;
    } else {
      scores[n] = kIllegalScore;
    }
  }
  if (legal < 2) return;
  SelectionSortCandidates(list, scores);
}

void OrderCandidates(const BrambleBoard* board, CandidateList* list) {
  int scores[kCandidateCapacity];
  int legal = 0;
  const BitPosition p = ToBitPosition(board);
  // The root list still holds the square just played.
  const uint64_t listed = SquaresOf(list);
  for (int n = 0; n < list->count; ++n) {
    const int square = BitSquare(list->entries[n].x, list->entries[n].y);
    const uint64_t flipped = FlippedBy(p.own, p.opponent, square);
    if (flipped) {
      scores[n] =
          BrambleEvaluateBits(p.own | flipped | BitOf(square), p.opponent & ~flipped, listed);
      ++legal;
    } else {
      scores[n] = kIllegalScore;
    }
  }
  if (legal < 2) return;
  SelectionSortCandidates(list, scores);
}

BrambleMode ChooseBrambleMode(int empties, int* depth) {
  if (empties <= AllSettingDepth) return kBrambleExact;
  if (empties <= AllSettingForWinDepth) return kBrambleWinLoss;
  // Written as differences so that no stored setting can overflow them.
  unsigned raised = static_cast<unsigned>(Depth);
  if (empties - 8 < AllSettingForWinDepth) ++raised;
  if (empties - 4 < AllSettingForWinDepth) ++raised;
  *depth = static_cast<int>(raised);
  return kBrambleMidgame;
}

namespace {

// The body of BrambleThink; `plain` runs the plain ordering and searches.
const char* Think(bool plain, const uint8_t* zug_board, int32_t own_colour, int32_t* move_x,
                  int32_t* move_y) {
  if (zug_board == nullptr || move_x == nullptr || move_y == nullptr) return Answer(kRemarkLosing);
  BrambleOwnCode = static_cast<uint8_t>(own_colour);
  BrambleBoard root;
  ConvertZugBoard(&root, zug_board);
  CandidateList list;
  // More than 60 empty squares cannot come from a game; refuse the board.
  if (!ListEmptySquares(&root, &list)) return Answer(kRemarkLosing);

  if (list.count == 1) {
    // The last square is answered without asking whether it is legal.
    *move_x = list.entries[0].x - 1;
    *move_y = list.entries[0].y - 1;
    return BrambleRemarks[kRemarkOnlySquare];
  }

  if (plain) {
    OrderCandidatesPlain(&root, &list);
  } else {
    OrderCandidates(&root, &list);
  }
  const auto search = plain ? SearchRootPlain : SearchRoot;
  int depth = Depth;
  const BrambleMode mode = ChooseBrambleMode(list.count, &depth);
  if (mode != kBrambleMidgame) {
    const int best = search(&root, &list, mode, move_x, move_y);
    return Answer(EndgameRemark(best));
  }
  // The raise holds for this call only: the setting itself never changes.
  const int kept = Depth;
  Depth = depth;
  const int best = search(&root, &list, mode, move_x, move_y);
  Depth = kept;
  return Answer(MidgameRemark(best));
}

}  // namespace

const char* BrambleThink(int32_t /*reserved*/, const uint8_t* zug_board,
                         int32_t /*opponent_colour*/, int32_t own_colour, int32_t* move_x,
                         int32_t* move_y) {
  return Think(false, zug_board, own_colour, move_x, move_y);
}

const char* BrambleThinkPlain(int32_t /*reserved*/, const uint8_t* zug_board,
                              int32_t /*opponent_colour*/, int32_t own_colour, int32_t* move_x,
                              int32_t* move_y) {
  return Think(true, zug_board, own_colour, move_x, move_y);
}
