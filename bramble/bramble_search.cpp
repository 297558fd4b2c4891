#include "bramble/bramble_search.h"

#include "bramble/bramble_evaluate.h"
#include "bramble/bramble_settings.h"

#ifdef BRAMBLE_COUNT_NODES
uint64_t BrambleNodes = 0;
#endif

namespace {

// Side 1 maximises, every other side minimises.
inline bool Improves(int colour, int value, int best) {
  return colour == 1 ? value > best : value < best;
}
// A child that reaches the parent's best ends the node.
inline bool ReachesBound(int colour, int value, int bound) {
  return colour == 1 ? value >= bound : value <= bound;
}

int GameEndScore(const BrambleBoard* board) {
  const int p = DiscBalance(board);
  return p > 0 ? kBrambleWinScore : p < 0 ? -kBrambleWinScore : 0;
}

// The exact solver, and with kWinLoss the win/loss solver, which also stops
// a node as soon as its side has a win (maximising) or a loss (minimising).
// `balance` is the disc balance of `board`, kept up to date move by move: a
// move of colour c turning f discs changes it by c * (2f + 1).
template <bool kWinLoss>
int SolveToEnd(BrambleBoard* board, CandidateList* list, int side, int bound, int passed,
               int balance) {
  BRAMBLE_COUNT_NODE();
  const int colour = side == 1 ? 1 : -1;
  if (list->count == 1) {
    // The last square decides the game alone: the side to move plays it if
    // it can, else the other side, else it stays empty.
    const CandidateSquare s = list->entries[0];
    int flips = CountFlips(board, s.x, s.y, colour);
    if (flips) return balance + colour * (2 * flips + 1);
    flips = CountFlips(board, s.x, s.y, -colour);
    if (flips) return balance - colour * (2 * flips + 1);
    return balance;
  }
  int legal = 0;
  int best = -colour * kBrambleNodeStart;
  FlippedDiscs turned;
  for (int n = 0; n < list->count; ++n) {
    const CandidateSquare s = list->entries[n];
    const int flips = PlayInPlace(board, s.x, s.y, colour, &turned);
    if (!flips) continue;
    legal = 1;
    EnterChildList(list, n);
    const int v =
        SolveToEnd<kWinLoss>(board, list, -colour, best, 0, balance + colour * (2 * flips + 1));
    LeaveChildList(list, n, s);
    TakeBack(board, s.x, s.y, colour, &turned);
    if (Improves(colour, v, best)) {
      best = v;
      // The win/loss solver also stops at the first win for the side to move.
      if (ReachesBound(colour, v, bound) || (kWinLoss && colour * v > 0)) return v;
    }
  }
  if (legal) return best;
  // The pass gets the node's starting value as its bound.
  if (!passed) return SolveToEnd<kWinLoss>(board, list, -side, best, 1, balance);
  return balance;
}

}  // namespace

int BrambleMidgameSearch(BrambleBoard* board, CandidateList* list, int side, int bound, int depth,
                         int passed) {
  BRAMBLE_COUNT_NODE();
  if (depth == Depth) return BrambleEvaluate(board, list);
  const int colour = side == 1 ? 1 : -1;
  int legal = 0;
  int best = -colour * kBrambleNodeStart;
  FlippedDiscs turned;
  for (int n = 0; n < list->count; ++n) {
    const CandidateSquare s = list->entries[n];
    if (!PlayInPlace(board, s.x, s.y, colour, &turned)) continue;
    legal = 1;
    EnterChildList(list, n);
    const int v = BrambleMidgameSearch(board, list, -colour, best, depth + 1, 0);
    LeaveChildList(list, n, s);
    TakeBack(board, s.x, s.y, colour, &turned);
    if (Improves(colour, v, best)) {
      best = v;
      if (ReachesBound(colour, v, bound)) return v;
    }
  }
  if (legal) return best;
  // A pass counts as one ply and gets the node's starting value as its bound.
  if (!passed) return BrambleMidgameSearch(board, list, -side, best, depth + 1, 1);
  return GameEndScore(board);
}

int BrambleExactSolve(BrambleBoard* board, CandidateList* list, int side, int bound, int passed) {
  return SolveToEnd<false>(board, list, side, bound, passed, DiscBalance(board));
}

int BrambleWinLossSolve(BrambleBoard* board, CandidateList* list, int side, int bound, int passed) {
  return SolveToEnd<true>(board, list, side, bound, passed, DiscBalance(board));
}
