// Kite's fast searches.  The answer is defined by the plain searches
// (kite_search_reference.cpp); these reach the same move and score.
//
// Why alpha-beta gives the same answer.  A plain node with the one-sided
// bound returns its exact minimax value whenever that value could change its
// parent's choice, and otherwise a value the parent ignores.  The minimax is
// taken with the starting best as an extra child: a maximising node is worth
// at least -kMidgameWorst and a minimising one at most +kMidgameWorst.  The
// one exception is a pass: the passing node returns whatever its child
// returns when searched with the bound +-kMidgameWorst, and when the child's
// value lies beyond that bound the child stops at the first move (in list
// order) that reaches it, which need not be its best.  So the fast midgame
// search is alpha-beta over values with the extra child, and gives up (the
// root then runs the plain search) in the one case where it would need such a
// value: a pass whose window reaches beyond +-kMidgameWorst and whose value
// does too.  It gives up likewise when no root move scores above
// -kMidgameWorst, where the plain root keeps whatever its first move returned.
// Evaluations that large do not occur in games, so the plain search runs only
// in constructed positions.
//
// The endgame's values are final disc differences, within +-kEndgameWorst, so
// there the extra child never counts and any exact solver gives the answer.
#include "kite/kite_search.h"

#include <array>

#include "kite/kite_bitboard.h"
#include "kite/kite_evaluation_cache.h"
#include "kite/kite_search_reference.h"
#include "kite/kite_solve_few.h"
#include "kite/kite_solve_table.h"

int KiteAnsweredByPlainSearch = 0;

namespace {

using kite::Count;
using kite::FirstSquare;
using kite::Flips;
using kite::LegalMoves;

constexpr int kInfinity = 1 << 28;  // beyond any evaluation
constexpr int kMaxMoves = 64;       // a move per square, whatever the PositionString

struct Move {
  uint64_t square;  // one bit
  uint64_t flips;
  int key;               // lower is searched first
  uint64_t replies = 0;  // the opponent's legal moves after it (OrderedMoves only)
};

// Insertion sort by key; the lists are short.
void SortMoves(Move* moves, int count) {
  for (int i = 1; i < count; ++i) {
    const Move move = moves[i];
    int j = i;
    while (j > 0 && moves[j - 1].key > move.key) {
      moves[j] = moves[j - 1];
      --j;
    }
    moves[j] = move;
  }
}

constexpr uint64_t kCorners = 0x8100000000000081ULL;

// The moves of `own` with their flips, keys unset.
int ListMoves(uint64_t own, uint64_t other, uint64_t legal, Move* moves) {
  int count = 0;
  for (uint64_t rest = legal; rest; rest &= rest - 1) {
    const uint64_t square = rest & (~rest + 1);
    moves[count++] = {square, Flips(square, own, other), 0};
  }
  return count;
}

// Moves of `own` in an order likely to reach a cut-off soon: corners first,
// then the moves that leave the opponent the fewest replies.
int OrderedMoves(uint64_t own, uint64_t other, uint64_t legal, Move* moves) {
  const int count = ListMoves(own, other, legal, moves);
  // The replies two moves at a time.
  int i = 0;
  for (; i + 1 < count; i += 2) {
    Move& a = moves[i];
    Move& b = moves[i + 1];
    kite::LegalMovesOfTwo(other ^ a.flips, own | a.square | a.flips, other ^ b.flips,
                          own | b.square | b.flips, &a.replies, &b.replies);
  }
  if (i < count) {
    Move& move = moves[i];
    move.replies = LegalMoves(other ^ move.flips, own | move.square | move.flips);
  }
  for (i = 0; i < count; ++i) {
    Move& move = moves[i];
    move.key = Count(move.replies) * 4 - ((move.square & kCorners) ? 64 : 0);
  }
  SortMoves(moves, count);
  return count;
}

// ---------------------------------------------------------------------------
// Midgame: values from the side to move (the evaluation times its colour).

struct Midgame {
  int gave_up;  // the search met a value it cannot place; the plain search decides
  uint64_t killer[kBaseDepth + 3];  // by depth: the last move that cut a node off
  // By depth - 1 (1 or 2): the last value of each square's move in a node at
  // that depth.
  int reply_seen[2][64];
};

// Puts the move `square` first, keeping the order of the others.
void MoveToFront(Move* moves, int count, uint64_t square) {
  for (int i = 1; i < count; ++i) {
    if (moves[i].square != square) continue;
    const Move move = moves[i];
    for (int j = i; j > 0; --j) moves[j] = moves[j - 1];
    moves[0] = move;
    return;
  }
}

int Evaluate(uint64_t own, uint64_t other, int colour) {
  return colour == 1 ? CachedEvaluateDiscs(own, other) : -CachedEvaluateDiscs(other, own);
}

// Fail-soft alpha-beta: a result at or below alpha is an upper bound of the
// value, one at or above beta a lower bound, one in between the value itself.
int MidgameAlphaBeta(Midgame* search, uint64_t own, uint64_t other, int colour, int alpha, int beta,
                     int depth, int passed) {
  KITE_COUNT_CALL();
  if (depth == 0) return Evaluate(own, other, colour);
  const uint64_t legal = LegalMoves(own, other);
  if (legal == 0) {
    if (passed) {
      const int difference = Count(own) - Count(other);
      return difference > 0 ? kMidgameWin : difference < 0 ? -kMidgameWin : 0;
    }
    if (alpha >= -kMidgameWorst) {
      // The pass's value is the child's whenever it lies above -kMidgameWorst;
      // otherwise it lies at or below -kMidgameWorst, and so at or below alpha.
      const int value = -MidgameAlphaBeta(search, other, own, -colour, -beta, -alpha, depth - 1, 1);
      return value <= alpha && value < -kMidgameWorst ? -kMidgameWorst : value;
    }
    if (beta <= -kMidgameWorst) {
      search->gave_up = 1;
      return alpha;
    }
    const int value =
        -MidgameAlphaBeta(search, other, own, -colour, -beta, kMidgameWorst, depth - 1, 1);
    if (value <= -kMidgameWorst) search->gave_up = 1;
    return value;
  }

  // The starting best acts as a child worth -kMidgameWorst.
  int best = -kMidgameWorst;
  if (best >= beta) return best;
  if (alpha < best) alpha = best;
  const int alpha_in = alpha;
  uint64_t best_move = 0;
  // The move that did best here before goes first, searched before the
  // others are listed: most often it cuts the node off.
  const uint64_t suggested = SuggestedMove(own, other) & legal;
  if (suggested) {
    const uint64_t flips = Flips(suggested, own, other);
    const int value = -MidgameAlphaBeta(search, other ^ flips, own | suggested | flips, -colour,
                                        -beta, -alpha, depth - 1, 0);
    if (depth <= 2) search->reply_seen[depth - 1][FirstSquare(suggested)] = value;
    if (value > best) {
      best = value;
      best_move = suggested;
      if (value >= beta) {
        search->killer[depth] = suggested;
        SuggestMove(own, other, suggested);
        return value;
      }
      if (value > alpha) alpha = value;
    }
  }
  const uint64_t rest_legal = legal & ~suggested;
  Move moves[kMaxMoves];
  int count;
  if (depth <= 2) {
    // In the two plies above the leaves the moves that scored best in earlier
    // nodes of the same depth go first: ordering by mobility would cost
    // about as much as the leaves it saves.  Their flips wait until they are
    // searched: most of these nodes stop at the first or second move.
    count = 0;
    for (uint64_t rest = rest_legal; rest; rest &= rest - 1) {
      const uint64_t square = rest & (~rest + 1);
      moves[count++] = {square, 0, -search->reply_seen[depth - 1][FirstSquare(square)]};
    }
    SortMoves(moves, count);
  } else {
    count = OrderedMoves(own, other, rest_legal, moves);
  }
  if (rest_legal & search->killer[depth]) MoveToFront(moves, count, search->killer[depth]);
  for (int i = 0; i < count; ++i) {
    Move& move = moves[i];
    if (depth <= 2) move.flips = Flips(move.square, own, other);
    const int value = -MidgameAlphaBeta(search, other ^ move.flips, own | move.square | move.flips,
                                        -colour, -beta, -alpha, depth - 1, 0);
    if (depth <= 2) search->reply_seen[depth - 1][FirstSquare(move.square)] = value;
    if (value > best) {
      best = value;
      best_move = move.square;
      if (value >= beta) {
        search->killer[depth] = move.square;
        SuggestMove(own, other, move.square);
        return value;
      }
      if (value > alpha) alpha = value;
    }
  }
  if (best > alpha_in) SuggestMove(own, other, best_move);
  return best;
}

// ---------------------------------------------------------------------------
// Endgame: exact final disc difference for the side to move (fail-soft).

inline int FinalDifference(uint64_t own, uint64_t other) { return Count(own) - Count(other); }

// From this many empty squares the solver's root takes its order from the
// midgame search: the cost of two plies is small beside the solve.
constexpr int kOrderedEndgameEmpties = 8;

int EndgameNode(uint64_t own, uint64_t other, uint64_t legal, int empties, int alpha, int beta,
                int passed);

int EndgameAlphaBeta(uint64_t own, uint64_t other, int alpha, int beta, int passed) {
  // A pass keeps the count of empty squares, so a node with few of them is
  // never entered by one here: `passed` is 0 there.
  const int empties = 64 - Count(own | other);
  if (empties <= kFewEmpties) return SolveFewEmpties(own, other, alpha, beta, empties);
  return EndgameNode(own, other, LegalMoves(own, other), empties, alpha, beta, passed);
}

// A node with more than kFewEmpties empty squares, `legal` the moves of
// `own`: the move list has them for each child.
int EndgameNode(uint64_t own, uint64_t other, uint64_t legal, int empties, int alpha, int beta,
                int passed) {
  KITE_COUNT_CALL();
  if (legal == 0) {
    if (passed) return FinalDifference(own, other);
    return -EndgameNode(other, own, LegalMoves(other, own), empties, -beta, -alpha, 1);
  }
  SolvedBounds known;
  uint64_t known_best = 0;
  if (FindSolved(own, other, &known)) {
    if (known.lower >= beta) return known.lower;
    if (known.upper <= alpha) return known.upper;
    if (known.lower == known.upper) return known.lower;
    known_best = known.best;
  }
  // The move that did best here before, then fastest first: the moves that
  // leave the opponent the fewest replies.  The list is made only when the
  // first move does not cut the node off.
  const int alpha_in = alpha;
  int best = -kInfinity;
  uint64_t best_move = 0;
  if (known_best & legal) {
    const uint64_t flips = Flips(known_best, own, other);
    best = -EndgameAlphaBeta(other ^ flips, own | known_best | flips, -beta, -alpha, 0);
    best_move = known_best;
    if (best >= beta) {
      StoreSolved(own, other, alpha_in, beta, best, best_move);
      return best;
    }
    if (best > alpha) alpha = best;
  } else {
    known_best = 0;
  }
  Move moves[kMaxMoves];
  const int count = OrderedMoves(own, other, legal & ~known_best, moves);
  if (empties > kFewEmpties + 1) {
    // A child whose known bounds already refute this node ends it before
    // any search: the children from six empty squares are in the table.
    for (int i = 0; i < count; ++i) {
      const Move& move = moves[i];
      SolvedBounds child;
      if (!FindSolved(other ^ move.flips, own | move.square | move.flips, &child)) continue;
      if (-child.upper >= beta) {
        StoreSolved(own, other, alpha_in, beta, -child.upper, move.square);
        return -child.upper;
      }
    }
  }
  for (int i = 0; i < count; ++i) {
    const Move& move = moves[i];
    const uint64_t child_own = other ^ move.flips;
    const uint64_t child_other = own | move.square | move.flips;
    const int value =
        empties - 1 <= kFewEmpties
            ? -SolveFewEmpties(child_own, child_other, -beta, -alpha, empties - 1)
            : -EndgameNode(child_own, child_other, move.replies, empties - 1, -beta, -alpha, 0);
    if (value > best) {
      best = value;
      best_move = move.square;
      if (value >= beta) break;
      if (value > alpha) alpha = value;
    }
  }
  StoreSolved(own, other, alpha_in, beta, best, best_move);
  return best;
}

// ---------------------------------------------------------------------------
// Root: the first move in column-major order with the highest score.

// Column-major rank of a square's bit: A1 0, A2 1, ..., H8 63.
inline int ColumnMajorRank(int bit) { return 8 * (bit % 8) + bit / 8; }

struct RootChoice {
  int found;  // a move scored above the floor
  int bit;
  int score;
};

// Scores the root moves with `score_move`(move, low, high), a fail-soft
// search of the move's value with the window (low, high).  Moves searched
// later test whether they beat the best so far (or equal it, if earlier in
// column-major order) on a null window and are searched in full only when
// they do.  A result above the null window is already exact below
// `exact_below` when `shallow`: two plies of the midgame search, where the
// root's reply has looked at every leaf when no leaf refutes the move.
template <typename ScoreMove>
RootChoice ChooseRootMove(uint64_t own, uint64_t other, uint64_t legal, int floor, int shallow,
                          int exact_below, ScoreMove score_move, const int* keys = nullptr) {
  Move moves[kMaxMoves];
  const int count = OrderedMoves(own, other, legal, moves);
  if (keys) {
    for (int i = 0; i < count; ++i) moves[i].key = keys[FirstSquare(moves[i].square)];
    SortMoves(moves, count);
  }
  RootChoice choice = {0, -1, floor};
  for (int i = 0; i < count; ++i) {
    const Move& move = moves[i];
    const int bit = FirstSquare(move.square);
    if (!choice.found) {
      const int value = score_move(move, floor, kInfinity);
      if (value > floor) choice = {1, bit, value};
      continue;
    }
    // An earlier square wins a tie.
    const int beaten =
        ColumnMajorRank(bit) < ColumnMajorRank(choice.bit) ? choice.score - 1 : choice.score;
    const int value = score_move(move, beaten, beaten + 1);
    if (value <= beaten) continue;
    choice = {1, bit, shallow && value < exact_below ? value : score_move(move, beaten, kInfinity)};
  }
  return choice;
}

// Keys by square for the root's moves, lowest for the best by the two-ply
// midgame search; each move's value is needed only as far as it falls short
// of the best so far.
void ShallowRootOrder(Midgame* search, uint64_t own, uint64_t other, uint64_t legal, int* keys) {
  Move moves[kMaxMoves];
  const int count = ListMoves(own, other, legal, moves);
  int best = -kInfinity;
  for (int i = 0; i < count; ++i) {
    const Move& move = moves[i];
    const int value = -MidgameAlphaBeta(search, other ^ move.flips, own | move.square | move.flips,
                                        -1, -kInfinity, -best + 1, kBaseDepth, 0);
    if (value > best) best = value;
    keys[FirstSquare(move.square)] = -value;
  }
  // A give-up here says nothing of the searches that follow.
  search->gave_up = 0;
}

}  // namespace

const char* SearchRoot(const RvsBoard* board, int8_t side, int* column, int* row, int* score) {
  KiteAnsweredByPlainSearch = 0;
  RvsBoard work;
  CopyBoardForSide(board, &work, side);
  uint64_t own;
  uint64_t other;
  kite::SplitBoard(&work, &own, &other);
  const int empties = 64 - Count(own | other);
  if (empties == 1) {
    const int index = kite::IndexOfBit(FirstSquare(~(own | other)));
    *column = index % 9;
    *row = index / 9;
    return kKiteLastSquareRemark;
  }

  const uint64_t legal = LegalMoves(own, other);
  *column = -1;
  if (legal == 0) {
    *score = empties <= kEndgameEmpties ? -kMidgameWorst * 100 : -kMidgameWorst;
    return kKiteSearchedRemark;
  }

  RootChoice choice;
  if (empties <= kEndgameEmpties) {
    ForgetSolved();
    int keys[64];
    const int* order = nullptr;
    if (empties >= kOrderedEndgameEmpties) {
      Midgame search = {};
      ForgetEvaluations();
      ShallowRootOrder(&search, own, other, legal, keys);
      order = keys;
    }
    choice = ChooseRootMove(
        own, other, legal, -kEndgameWorst - 1, 0, 0,
        [&](const Move& move, int low, int high) {
          return -EndgameAlphaBeta(other ^ move.flips, own | move.square | move.flips, -high, -low,
                                   0);
        },
        order);
    choice.score *= 100;
  } else {
    const int depth = empties <= kDeepeningEmpties ? kBaseDepth + 2 : kBaseDepth;
    Midgame search = {};
    ForgetEvaluations();
    ForgetSolved();
    int keys[64];
    const int* order = nullptr;
    if (depth > kBaseDepth) {
      // The deep search takes its root order from the shallow one's values.
      ShallowRootOrder(&search, own, other, legal, keys);
      order = keys;
    }
    choice = ChooseRootMove(
        own, other, legal, -kMidgameWorst, depth == kBaseDepth, kMidgameWorst,
        [&](const Move& move, int low, int high) {
          return -MidgameAlphaBeta(&search, other ^ move.flips, own | move.square | move.flips, -1,
                                   -high, -low, depth, 0);
        },
        order);
    if (search.gave_up || !choice.found) {
      KiteAnsweredByPlainSearch = 1;
      return ReferenceSearchRoot(board, side, column, row, score);
    }
  }
  const int index = kite::IndexOfBit(choice.bit);
  *column = index % 9;
  *row = index / 9;
  *score = choice.score;
  return kKiteSearchedRemark;
}

namespace {

// The plain midgame root's score of each move, each searched with the bound
// the root's first move gets (SearchRootMoveScores' fall-back).
int ReferenceMoveScores(const RvsBoard* work, int depth, KiteMoveScore* scores) {
  EmptyList list;
  BuildEmptyList(work, &list);
  const int count = list.count;
  if (count == 0) return 0;
  int moves = 0;
  RvsBoard child;
  const int last = list.squares[count - 1];
  list.count = count - 1;
  for (int i = 0; i < count; ++i) {
    const int square = list.squares[i];
    if (!PlayMove(work, &child, square, 1)) continue;
    list.squares[i] = last;
    const int value = MidgameSearch(&child, &list, -1, -kMidgameWorst, depth, 0);
    list.squares[i] = square;
    scores[moves++] = {square % 9, square / 9, value};
  }
  return moves;
}

}  // namespace

int SearchRootMoveScores(const RvsBoard* board, int8_t side, KiteMoveScore* scores) {
  RvsBoard work;
  CopyBoardForSide(board, &work, side);
  uint64_t own;
  uint64_t other;
  kite::SplitBoard(&work, &own, &other);
  const uint64_t legal = LegalMoves(own, other);
  if (legal == 0) return 0;
  const int empties = 64 - Count(own | other);
  const int depth = empties <= kDeepeningEmpties ? kBaseDepth + 2 : kBaseDepth;

  // Column-major order: the list of the set bits by rank.
  int count = 0;
  for (int rank = 0; rank < 64; ++rank) {
    const int bit = 8 * (rank % 8) + rank / 8;
    if (!(legal >> bit & 1)) continue;
    const int index = kite::IndexOfBit(bit);
    scores[count++] = {index % 9, index / 9, 0};
  }
  Midgame search = {};
  ForgetEvaluations();
  ForgetSolved();
  for (int i = 0; i < count; ++i) {
    const int bit = 8 * (scores[i].row - 1) + scores[i].column - 1;
    const uint64_t square = 1ULL << bit;
    const uint64_t flips = Flips(square, own, other);
    if (empties <= kEndgameEmpties) {
      // As the root's first move: above every final difference.
      scores[i].score = 100 * -EndgameAlphaBeta(other ^ flips, own | square | flips, -kInfinity,
                                                kEndgameWorst + 1, 0);
      continue;
    }
    const int value = -MidgameAlphaBeta(&search, other ^ flips, own | square | flips, -1,
                                        -kInfinity, kMidgameWorst, depth, 0);
    // At or below the root's floor the fast search gives a bound only.
    if (search.gave_up || value <= -kMidgameWorst) {
      return ReferenceMoveScores(&work, depth, scores);
    }
    scores[i].score = value;
  }
  return count;
}
