#include "bramble/bramble_evaluate.h"

namespace {

// Each edge as e1..e8 from corner to corner and the squares i1..i8 one step
// inwards; index 0 is unused so that the numbers read as in e1..e8.
struct Edge {
  int e[9];
  int i[9];
};

constexpr Edge MakeEdge(int x0, int y0, int dx, int dy, int in_x, int in_y) {
  Edge edge{};
  for (int k = 1; k <= 8; ++k) {
    const int x = x0 + dx * (k - 1);
    const int y = y0 + dy * (k - 1);
    edge.e[k] = BrambleIndex(x, y);
    edge.i[k] = BrambleIndex(x + in_x, y + in_y);
  }
  return edge;
}

// Column a, row 1, column h, row 8, each read from its first corner.
constexpr Edge kEdges[4] = {
    MakeEdge(1, 1, 0, 1, 1, 0),
    MakeEdge(1, 1, 1, 0, 0, 1),
    MakeEdge(8, 1, 0, 1, -1, 0),
    MakeEdge(1, 8, 1, 0, 0, -1),
};

constexpr int kCorners[4] = {BrambleIndex(1, 1), BrambleIndex(8, 1), BrambleIndex(1, 8),
                             BrambleIndex(8, 8)};
// X-square of each corner above.
constexpr int kXSquares[4] = {BrambleIndex(2, 2), BrambleIndex(7, 2), BrambleIndex(2, 7),
                              BrambleIndex(7, 7)};

// Flags of the exclusive-square count: 2 qualifies, 1 already counted.  All
// zero between counts: each count clears the cells it flagged.
uint8_t ExclusiveFlags[kBrambleCells];

// What a square offers to each side, found in one walk per direction for
// both colours: the square's own content is not looked at.
constexpr unsigned kOwnFlips = 1;       // a Bramble disc there would flank
constexpr unsigned kOpponentFlips = 2;  // an opponent's disc there would
constexpr unsigned kOwnNeighbour = 4;   // a Bramble disc touches it
constexpr unsigned kOpponentNeighbour = 8;

unsigned SquareReach(const int32_t* cells, int square) {
  unsigned reach = 0;
  for (int step : kBrambleSteps) {
    int p = square + step;
    const int run = cells[p];
    if (run == 0) continue;
    reach |= run > 0 ? kOwnNeighbour : kOpponentNeighbour;
    do {
      p += step;
    } while (cells[p] == run);
    // A run closed by the other colour flanks for that colour.
    if (cells[p] == -run) reach |= run > 0 ? kOpponentFlips : kOwnFlips;
  }
  return reach;
}

int XSquares(const BrambleBoard* board) {
  int x = 0;
  for (int c = 0; c < 4; ++c) {
    if (board->cells[kCorners[c]] == 0) x += board->cells[kXSquares[c]];
  }
  return x;
}

int AllOf(const int32_t* cells, const Edge& edge, int v) {
  return cells[edge.e[3]] == v && cells[edge.e[4]] == v && cells[edge.e[5]] == v &&
         cells[edge.e[6]] == v;
}

// The C-squares of one edge with both corners empty; the conditions for e2
// and e7 mirror each other.
int CSquaresOfEdge(const int32_t* cells, const Edge& edge) {
  if (cells[edge.e[1]] != 0 || cells[edge.e[8]] != 0) return 0;
  const int e2 = cells[edge.e[2]];
  const int e7 = cells[edge.e[7]];
  int q = 0;
  if (e2 != 0) {
    const int v = e2;
    if (e7 == 0) {
      if (cells[edge.e[4]] == 0 || (cells[edge.e[6]] == v && cells[edge.i[6]] == v)) q += v;
    } else if (e7 == v) {
      if (AllOf(cells, edge, v)) q -= v;
    }
  }
  if (e7 != 0) {
    const int w = e7;
    if (e2 == 0) {
      if (cells[edge.e[5]] == 0 || (cells[edge.e[3]] == w && cells[edge.i[3]] == w)) q += w;
    } else if (e2 == w) {
      if (AllOf(cells, edge, w)) q -= w;
    }
  }
  return q;
}

int CSquares(const BrambleBoard* board) {
  int q = 0;
  for (const Edge& edge : kEdges) q += CSquaresOfEdge(board->cells, edge);
  return q;
}

int Corners(const BrambleBoard* board) {
  int k = 0;
  for (int corner : kCorners) k += board->cells[corner];
  return k;
}

// Discs of e2..e7 in runs that continue a corner's value; a full edge counts
// all six.  A run behind an empty corner walks over empty squares and adds
// nothing, so it is not walked.
int EdgeRunsOfEdge(const int32_t* cells, const Edge& edge) {
  const int first = cells[edge.e[1]];
  const int last = cells[edge.e[8]];
  int s = 0;
  if (first != 0 && last != 0) {
    int full = 1;
    for (int k = 2; k <= 7; ++k) {
      s += cells[edge.e[k]];
      full &= cells[edge.e[k]] != 0;
    }
    if (full) return s;
    s = 0;
  }
  if (first != 0) {
    for (int k = 2; k <= 7 && cells[edge.e[k]] == first; ++k) s += first;
  }
  if (last != 0) {
    for (int k = 7; k >= 2 && cells[edge.e[k]] == last; --k) s += last;
  }
  return s;
}

int EdgeRuns(const BrambleBoard* board) {
  int s = 0;
  for (const Edge& edge : kEdges) s += EdgeRunsOfEdge(board->cells, edge);
  return s;
}

// Size of the group of flagged, uncounted squares around `start`, over the
// orthogonal neighbours; every square counted is flagged 1.
int CountGroup(int start) {
  constexpr int kOrthogonal[4] = {1, 10, -1, -10};  // right, down, left, up
  int stack[kCandidateCapacity];
  int top = 0;
  int size = 0;
  ExclusiveFlags[start] = 1;
  stack[top++] = start;
  while (top > 0) {
    const int square = stack[--top];
    ++size;
    for (int step : kOrthogonal) {
      const int next = square + step;
      if (ExclusiveFlags[next] == 2) {
        ExclusiveFlags[next] = 1;
        stack[top++] = next;
      }
    }
  }
  return size;
}

// R(a) of the squares that qualify for colour a (in list order): only a can
// play there and no disc of a touches them.  Counted group by group; worth
// something only from four squares on.
int ExclusiveSquares(const int* squares, int count) {
  // The groups share the qualifying squares out, so fewer than four never
  // add up to four.
  if (count < 4) return 0;
  for (int n = 0; n < count; ++n) ExclusiveFlags[squares[n]] = 2;
  int b = 0;
  for (int n = 0; n < count; ++n) {
    if (ExclusiveFlags[squares[n]] == 2) b += CountGroup(squares[n]);
  }
  for (int n = 0; n < count; ++n) ExclusiveFlags[squares[n]] = 0;
  if (b < 4) return 0;
  if (b < 8) return b;
  return 2 * b;
}

}  // namespace

int BrambleEvaluate(const BrambleBoard* board, const CandidateList* list) {
  // Mobility and both exclusive-square counts from one look at each square.
  int m = 0;
  int own_exclusive[kCandidateCapacity];
  int opponent_exclusive[kCandidateCapacity];
  int own_count = 0;
  int opponent_count = 0;
  for (int n = 0; n < list->count; ++n) {
    const int square = BrambleIndex(list->entries[n].x, list->entries[n].y);
    const unsigned reach = SquareReach(board->cells, square);
    m += static_cast<int>(reach & kOwnFlips) - static_cast<int>((reach & kOpponentFlips) >> 1);
    if ((reach & (kOwnFlips | kOpponentFlips | kOwnNeighbour)) == kOwnFlips) {
      own_exclusive[own_count++] = square;
    }
    if ((reach & (kOwnFlips | kOpponentFlips | kOpponentNeighbour)) == kOpponentFlips) {
      opponent_exclusive[opponent_count++] = square;
    }
  }
  const int q = CSquares(board);
  const int x = XSquares(board);
  const int k = Corners(board);
  const int s = EdgeRuns(board);
  const int p = DiscBalance(board);
  return 3 * (m - 10 * q - 15 * x) + 300 * k + 100 * s - p -
         ExclusiveSquares(opponent_exclusive, opponent_count) +
         ExclusiveSquares(own_exclusive, own_count);
}
