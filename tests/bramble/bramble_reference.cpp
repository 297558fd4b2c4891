/*
 * Computes game values by plain recursion on the host's bitboard, without pruning, for faster
 * searches to be compared with. PerfectBalance follows play to the end of the game, while
 * MidgameMinimax starts Minimax, which stops after a given number of plies and asks
 * BrambleEvaluate for the leaf score. ReferenceEvaluate builds its score separately from the cell
 * board. Results are from Bramble's side, so a node maximises when Bramble is to move and
 * minimises otherwise.
 */
#include "tests/bramble/bramble_reference.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "bramble/bramble_evaluate.h"
#include "tests/bramble/bramble_test_boards.h"

namespace bramble_test {

namespace {

int Balance(const game::Position& p, game::Colour bramble) {
  const int black = game::CountDiscs(p.black);
  const int white = game::CountDiscs(p.white);
  return bramble == game::Colour::Black ? black - white : white - black;
}

// `passed` says that the previous step was a pass, so a second side without moves ends the game.
// The ply test comes first: a finished game reached with no plies left gets the evaluation, not
// +-9999.
int Minimax(const game::Position& p, game::Colour bramble, int plies, bool passed) {
  if (plies == 0) {
    const BrambleBoard board = BoardFromPosition(p, bramble);
    const CandidateList list = EmptySquares(board);
    return BrambleEvaluate(&board, &list);
  }
  uint64_t moves = game::LegalMoves(p);
  if (moves == 0) {
    if (passed) {
      const int balance = Balance(p, bramble);
      return balance > 0 ? 9999 : balance < 0 ? -9999 : 0;
    }
    game::Position next = p;
    game::Pass(next);
    return Minimax(next, bramble, plies - 1, true);
  }
  const bool maximise = p.to_move == bramble;
  // The starting values lie beyond the +-9999 of a finished game, so the first move's value
  // replaces them.
  int best = maximise ? -100000 : 100000;
  for (; moves; moves &= moves - 1) {
    game::Position next = p;
    game::Play(next, std::countr_zero(moves));
    const int v = Minimax(next, bramble, plies - 1, false);
    best = maximise ? std::max(best, v) : std::min(best, v);
  }
  return best;
}

int Cell(const BrambleBoard& board, int x, int y) { return board.cells[BrambleIndex(x, y)]; }

// Square k (1..8) of an edge, and the square one step inwards from it.
struct EdgeSquares {
  int ex[9], ey[9], ix[9], iy[9];
};

EdgeSquares MakeEdge(int edge) {
  EdgeSquares e{};
  for (int k = 1; k <= 8; ++k) {
    switch (edge) {
      case 0:
        e.ex[k] = 1, e.ey[k] = k, e.ix[k] = 2, e.iy[k] = k;
        break;  // column a
      case 1:
        e.ex[k] = k, e.ey[k] = 1, e.ix[k] = k, e.iy[k] = 2;
        break;  // row 1
      case 2:
        e.ex[k] = 8, e.ey[k] = k, e.ix[k] = 7, e.iy[k] = k;
        break;  // column h
      default:
        e.ex[k] = k, e.ey[k] = 8, e.ix[k] = k, e.iy[k] = 7;
        break;  // row 8
    }
  }
  return e;
}

// Flags the listed squares where `a` can flip, -a cannot and no neighbour holds a disc of `a`,
// then counts them with a flood fill over side-by-side squares.
int ReferenceExclusive(const BrambleBoard& board, const CandidateList& list, int a) {
  uint8_t flags[100] = {};
  for (int n = 0; n < list.count; ++n) {
    const int x = list.entries[n].x, y = list.entries[n].y;
    bool touches = false;
    // Neighbours of an edge square can fall on the border cells, which the board builders leave at
    // 0, so they never equal +-1.
    for (const BrambleDirection& d : kBrambleDirections)
      touches |= Cell(board, x + d.dx, y + d.dy) == a;
    if (CanFlip(&board, x, y, a) && !CanFlip(&board, x, y, -a) && !touches)
      flags[BrambleIndex(x, y)] = 2;
  }
  // The count runs on over all regions, so separate regions of 3 and 2 squares make 5. Going from
  // 2 to 1 as a square is pushed keeps it from being counted twice.
  int b = 0;
  for (int n = 0; n < list.count; ++n) {
    const int start = BrambleIndex(list.entries[n].x, list.entries[n].y);
    if (flags[start] != 2) continue;
    std::vector<int> pending = {start};
    flags[start] = 1;
    while (!pending.empty()) {
      const int square = pending.back();
      pending.pop_back();
      ++b;
      for (int step : {1, 10, -1, -10}) {
        if (flags[square + step] == 2) {
          flags[square + step] = 1;
          pending.push_back(square + step);
        }
      }
    }
  }
  // A count of 3 gives 0, 5 gives 5 and 8 gives 16.
  return b < 4 ? 0 : b < 8 ? b : 2 * b;
}

}  // namespace

int ReferenceEvaluate(const BrambleBoard& board, const CandidateList& list) {
  int m = 0;
  for (int n = 0; n < list.count; ++n) {
    m += CanFlip(&board, list.entries[n].x, list.entries[n].y, 1);
    m -= CanFlip(&board, list.entries[n].x, list.entries[n].y, -1);
  }
  const int corners[4][2] = {{1, 1}, {8, 1}, {1, 8}, {8, 8}};
  const int x_squares[4][2] = {{2, 2}, {7, 2}, {2, 7}, {7, 7}};
  int x = 0, k = 0;
  for (int c = 0; c < 4; ++c) {
    k += Cell(board, corners[c][0], corners[c][1]);
    if (Cell(board, corners[c][0], corners[c][1]) == 0)
      x += Cell(board, x_squares[c][0], x_squares[c][1]);
  }
  int q = 0, s = 0;
  for (int edge = 0; edge < 4; ++edge) {
    const EdgeSquares sq = MakeEdge(edge);
    int e[9], i[9];
    for (int j = 1; j <= 8; ++j) {
      e[j] = Cell(board, sq.ex[j], sq.ey[j]);
      i[j] = Cell(board, sq.ix[j], sq.iy[j]);
    }
    if (e[1] == 0 && e[8] == 0) {
      const bool middle_v = e[3] == e[2] && e[4] == e[2] && e[5] == e[2] && e[6] == e[2];
      const bool middle_w = e[3] == e[7] && e[4] == e[7] && e[5] == e[7] && e[6] == e[7];
      if (e[2] != 0) {
        const int v = e[2];
        if (e[7] == 0 && (e[4] == 0 || (e[6] == v && i[6] == v))) q += v;
        // When both corners are empty and one side holds all six squares between them, this line
        // and its mirror below both apply: for Bramble q changes by -2, worth 3 * -10 * -2 = +60.
        if (e[7] == v && middle_v) q -= v;
      }
      if (e[7] != 0) {
        const int w = e[7];
        if (e[2] == 0 && (e[5] == 0 || (e[3] == w && i[3] == w))) q += w;
        if (e[2] == w && middle_w) q -= w;
      }
    }
    bool full = true;
    for (int j = 1; j <= 8; ++j) full &= e[j] != 0;
    if (full) {
      for (int j = 2; j <= 7; ++j) s += e[j];
    } else {
      // An empty corner matches only empty squares and adds 0. The two runs cannot share a disc,
      // because the edge has a gap: X X X . . . O O gives 2 - 1 = 1.
      for (int j = 2; j <= 7 && e[j] == e[1]; ++j) s += e[j];
      for (int j = 7; j >= 2 && e[j] == e[8]; --j) s += e[j];
    }
  }
  int p = 0;
  for (int yy = 1; yy <= 8; ++yy) {
    for (int xx = 1; xx <= 8; ++xx) p += Cell(board, xx, yy);
  }
  return 3 * (m - 10 * q - 15 * x) + 300 * k + 100 * s - p - ReferenceExclusive(board, list, -1) +
         ReferenceExclusive(board, list, 1);
}

int PerfectBalance(const game::Position& p, game::Colour bramble) {
  uint64_t moves = game::LegalMoves(p);
  if (moves == 0) {
    // The pass is followed only when the other side can move, so the next step fills a square and
    // the recursion must end.
    game::Position next = p;
    game::Pass(next);
    if (game::LegalMoves(next) == 0) return Balance(p, bramble);
    return PerfectBalance(next, bramble);
  }
  const bool maximise = p.to_move == bramble;
  int best = maximise ? -65 : 65;
  for (; moves; moves &= moves - 1) {
    game::Position next = p;
    game::Play(next, std::countr_zero(moves));
    const int v = PerfectBalance(next, bramble);
    best = maximise ? std::max(best, v) : std::min(best, v);
  }
  return best;
}

int MidgameMinimax(const game::Position& p, game::Colour bramble, int plies) {
  return Minimax(p, bramble, plies, false);
}

}  // namespace bramble_test
