#include "bramble/bramble_search.h"

#include "bramble/bramble_evaluate.h"
#include "bramble/bramble_settings.h"

#ifdef BRAMBLE_COUNT_NODES
uint64_t BrambleNodes = 0;
#endif

namespace {

int GameEndScore(const BrambleBoard* board) {
  const int p = DiscBalance(board);
  return p > 0 ? kBrambleWinScore : p < 0 ? -kBrambleWinScore : 0;
}

// The last empty square decides the game alone: the side to move plays it if
// it can, else the other side, else it stays empty.
int SolveLastSquare(const BrambleBoard* board, const CandidateList* list, int side) {
  const int colour = side == 1 ? 1 : -1;
  const CandidateSquare s = list->entries[0];
  BrambleBoard child;
  if (PlayAndFlip(board, &child, s.x, s.y, colour)) return DiscBalance(&child);
  if (PlayAndFlip(board, &child, s.x, s.y, -colour)) return DiscBalance(&child);
  return DiscBalance(board);
}

}  // namespace

int BrambleMidgameSearch(const BrambleBoard* board, const CandidateList* list, int side, int bound,
                         int depth, int passed) {
  BRAMBLE_COUNT_NODE();
  if (depth == Depth) return BrambleEvaluate(board, list);
  BrambleBoard child;
  CandidateList child_list;
  int legal = 0;
  int best;
  if (side == 1) {
    best = -kBrambleNodeStart;
    for (int n = 0; n < list->count; ++n) {
      const CandidateSquare s = list->entries[n];
      if (!PlayAndFlip(board, &child, s.x, s.y, 1)) continue;
      legal = 1;
      BuildChildList(list, n, &child_list);
      const int v = BrambleMidgameSearch(&child, &child_list, -1, best, depth + 1, 0);
      if (v > best) {
        best = v;
        if (v >= bound) return v;
      }
    }
  } else {
    best = kBrambleNodeStart;
    for (int n = 0; n < list->count; ++n) {
      const CandidateSquare s = list->entries[n];
      if (!PlayAndFlip(board, &child, s.x, s.y, -1)) continue;
      legal = 1;
      BuildChildList(list, n, &child_list);
      const int v = BrambleMidgameSearch(&child, &child_list, 1, best, depth + 1, 0);
      if (v < best) {
        best = v;
        if (v <= bound) return v;
      }
    }
  }
  if (legal) return best;
  // A pass counts as one ply and does not hand on the bound.
  if (!passed) return BrambleMidgameSearch(board, list, -side, best, depth + 1, 1);
  return GameEndScore(board);
}

int BrambleExactSolve(const BrambleBoard* board, const CandidateList* list, int side, int bound,
                      int passed) {
  BRAMBLE_COUNT_NODE();
  if (list->count == 1) return SolveLastSquare(board, list, side);
  BrambleBoard child;
  CandidateList child_list;
  int legal = 0;
  int best;
  if (side == 1) {
    best = -kBrambleNodeStart;
    for (int n = 0; n < list->count; ++n) {
      const CandidateSquare s = list->entries[n];
      if (!PlayAndFlip(board, &child, s.x, s.y, 1)) continue;
      legal = 1;
      BuildChildList(list, n, &child_list);
      const int v = BrambleExactSolve(&child, &child_list, -1, best, 0);
      if (v > best) {
        best = v;
        if (v >= bound) return v;
      }
    }
  } else {
    best = kBrambleNodeStart;
    for (int n = 0; n < list->count; ++n) {
      const CandidateSquare s = list->entries[n];
      if (!PlayAndFlip(board, &child, s.x, s.y, -1)) continue;
      legal = 1;
      BuildChildList(list, n, &child_list);
      const int v = BrambleExactSolve(&child, &child_list, 1, best, 0);
      if (v < best) {
        best = v;
        if (v <= bound) return v;
      }
    }
  }
  if (legal) return best;
  if (!passed) return BrambleExactSolve(board, list, -side, best, 1);
  return DiscBalance(board);
}

int BrambleWinLossSolve(const BrambleBoard* board, const CandidateList* list, int side, int bound,
                        int passed) {
  BRAMBLE_COUNT_NODE();
  if (list->count == 1) return SolveLastSquare(board, list, side);
  BrambleBoard child;
  CandidateList child_list;
  int legal = 0;
  int best;
  if (side == 1) {
    best = -kBrambleNodeStart;
    for (int n = 0; n < list->count; ++n) {
      const CandidateSquare s = list->entries[n];
      if (!PlayAndFlip(board, &child, s.x, s.y, 1)) continue;
      legal = 1;
      BuildChildList(list, n, &child_list);
      const int v = BrambleWinLossSolve(&child, &child_list, -1, best, 0);
      if (v > best) {
        best = v;
        if (v > 0 || v >= bound) return v;
      }
    }
  } else {
    best = kBrambleNodeStart;
    for (int n = 0; n < list->count; ++n) {
      const CandidateSquare s = list->entries[n];
      if (!PlayAndFlip(board, &child, s.x, s.y, -1)) continue;
      legal = 1;
      BuildChildList(list, n, &child_list);
      const int v = BrambleWinLossSolve(&child, &child_list, 1, best, 0);
      if (v < best) {
        best = v;
        if (v <= bound || v < 0) return v;
      }
    }
  }
  if (legal) return best;
  if (!passed) return BrambleWinLossSolve(board, list, -side, best, 1);
  return DiscBalance(board);
}
