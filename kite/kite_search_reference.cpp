// The plain searches, exactly as Kite defines its answers: minimax over the
// full width with a one-sided cut-off bound, in EmptyList order.  They are the
// oracle that the fast searches are tested against, and the fall-back when a
// fast search meets values it cannot place (see kite_search.cpp).
#include "kite/kite_search_reference.h"

#include "kite/kite_evaluation.h"

namespace {

// Maximising for colour 1, minimising for colour -1.  Returns 1 when the
// node may stop: the child reached the parent's bound.
inline int TakeChild(int8_t colour, int value, int bound, int* best) {
  if (colour == 1) {
    if (value > *best) {
      *best = value;
      return value >= bound;
    }
  } else if (value < *best) {
    *best = value;
    return value <= bound;
  }
  return 0;
}

int GameOverScore(const RvsBoard* board) {
  const int difference = DiscDifference(board);
  if (difference > 0) return kMidgameWin;
  if (difference < 0) return -kMidgameWin;
  return 0;
}

}  // namespace

// The child list is the node's own list, shortened in place: the played
// square's slot takes the last entry, the count drops by one, and both are
// put back after the child returns.  The child sees exactly the list that a
// copy would give it.

int MidgameSearch(const RvsBoard* board, EmptyList* empties, int8_t colour, int bound, int depth,
                  int passed) {
  KITE_COUNT_CALL();
  if (depth == 0) return EvaluatePosition(board);

  const int8_t opponent = static_cast<int8_t>(-colour);
  const int count = empties->count;
  int* squares = empties->squares;
  int best = colour == 1 ? -kMidgameWorst : kMidgameWorst;
  int legal = 0;
  RvsBoard child;
  if (count > 0) {
    const int last = squares[count - 1];
    empties->count = count - 1;
    for (int j = 0; j < count; ++j) {
      const int square = squares[j];
      if (!PlayMove(board, &child, square, colour)) continue;
      legal = 1;
      squares[j] = last;
      const int value = MidgameSearch(&child, empties, opponent, best, depth - 1, 0);
      squares[j] = square;
      if (TakeChild(colour, value, bound, &best)) {
        empties->count = count;
        return value;
      }
    }
    empties->count = count;
  }
  if (legal) return best;
  // A pass uses up a level of depth and searches without a bound.
  if (!passed) return MidgameSearch(board, empties, opponent, best, depth - 1, 1);
  return GameOverScore(board);
}

int EndgameSolve(const RvsBoard* board, EmptyList* empties, int8_t colour, int bound, int passed) {
  KITE_COUNT_CALL();
  const int8_t opponent = static_cast<int8_t>(-colour);
  const int count = empties->count;
  int* squares = empties->squares;
  RvsBoard child;
  if (count == 1) {
    const int square = squares[0];
    if (PlayMove(board, &child, square, colour)) return DiscDifference(&child);
    if (PlayMove(board, &child, square, opponent)) return DiscDifference(&child);
    return DiscDifference(board);
  }

  int best = colour == 1 ? -kEndgameWorst : kEndgameWorst;
  int legal = 0;
  if (count > 0) {
    const int last = squares[count - 1];
    empties->count = count - 1;
    for (int j = 0; j < count; ++j) {
      const int square = squares[j];
      if (!PlayMove(board, &child, square, colour)) continue;
      legal = 1;
      squares[j] = last;
      const int value = EndgameSolve(&child, empties, opponent, best, 0);
      squares[j] = square;
      if (TakeChild(colour, value, bound, &best)) {
        empties->count = count;
        return value;
      }
    }
    empties->count = count;
  }
  if (legal) return best;
  if (!passed) return EndgameSolve(board, empties, opponent, best, 1);
  return DiscDifference(board);
}

const char* ReferenceSearchRoot(const RvsBoard* board, int8_t side, int* column, int* row,
                                int* score) {
  RvsBoard work;
  CopyBoardForSide(board, &work, side);
  EmptyList list;
  BuildEmptyList(&work, &list);
  const int count = list.count;
  if (count == 1) {
    *column = list.squares[0] % 9;
    *row = list.squares[0] / 9;
    return kKiteLastSquareRemark;
  }

  *column = -1;
  int best = -kMidgameWorst;
  const bool endgame = count <= kEndgameEmpties;
  const int depth = count <= kDeepeningEmpties ? kBaseDepth + 2 : kBaseDepth;
  RvsBoard child;
  if (count > 0) {
    const int last = list.squares[count - 1];
    list.count = count - 1;
    for (int i = 0; i < count; ++i) {
      const int square = list.squares[i];
      if (!PlayMove(&work, &child, square, 1)) continue;
      list.squares[i] = last;
      const int value = endgame ? EndgameSolve(&child, &list, -1, best, 0)
                                : MidgameSearch(&child, &list, -1, best, depth, 0);
      list.squares[i] = square;
      if (*column == -1 || value > best) {
        *column = square % 9;
        *row = square / 9;
        best = value;
      }
    }
  }
  if (endgame) best *= 100;
  *score = best;
  return kKiteSearchedRemark;
}
