// The corner pass: each corner is scored with the X-square, the C-squares and
// the two edges that leave it, positive when it favours colour 1.  An edge
// disc's marks come from its edge alone, since every other scanned line
// through it starts or ends there.
#include "kite/kite_evaluation.h"

namespace {

inline int8_t Cell(int square) { return EvaluatedBoard->cells[square]; }
inline bool IsOpen(int square) { return (Marks[square] & MARK_OPEN) != 0; }
inline bool IsAttackable(int square) { return (Marks[square] & MARK_ATTACKABLE) != 0; }

// The square just after the run of `colour` that starts at `p`, adding 4 to
// `score` for each disc of the run.
inline int CountRun(int p, int step, int8_t colour, int* score) {
  do {
    *score += 4;
    p += step;
  } while (Cell(p) == colour);
  return p;
}

// 2 for each empty square or open disc from q on, up to the wall or the first
// disc that is not open.
int TailCount(int q, int step, int score) {
  for (;;) {
    const int8_t cell = Cell(q);
    if (cell == kWall) return score;
    if (cell != kEmpty && !IsOpen(q)) return score;
    score += 2;
    q += step;
  }
}

// Called with q the square just after a counted stretch of the edge.  The
// score is lost when q is exposed and the square after it is unsafe for
// `colour`; q itself is never counted.
int RunEndCheck(int q, int step, int8_t colour, int score) {
  const int q2 = q + step;
  if (Marks[q] != 0) {
    const int8_t cell = Cell(q2);
    if (cell == kWall || cell == -colour) {
      score = 0;
    } else if (cell == colour && (Marks[q2] & (MARK_OPEN | MARK_ATTACKABLE)) != MARK_OPEN) {
      score = 0;
    }
  }
  return TailCount(q2, step, score);
}

int CSquareScore(int corner, int step, int8_t colour, const int8_t* other_reach) {
  const int q = corner + step;
  if (!IsOpen(q)) return 0;
  if (IsAttackable(q)) return 10;
  // Open and not attackable next to the empty corner: the run ends on an
  // empty square.
  int p = corner + 2 * step;
  while (Cell(p) == colour) p += step;
  return other_reach[p] != 0 ? 10 : 4;
}

}  // namespace

namespace {

// The C-square's share of a corner with empty X-square, positive for colour 1.
int CSquareTerm(int corner, int step) {
  const int8_t cell = Cell(corner + step);
  if (cell == 1) return -CSquarePlus(corner, step);
  if (cell == -1) return CSquareMinus(corner, step);
  return 0;
}

}  // namespace

int EdgeBehindPlusCorner(int corner, int step) {
  int score = 0;
  int p = corner + step;
  while (Cell(p) == 1) p += step;
  if (Cell(p) == -1) {
    if (!IsOpen(p)) return 0;
    // The open run of colour -1 after colour 1 ends on an empty square: skip it.
    p = CountRun(p, step, -1, &score) + step;
  }
  return TailCount(p, step, score);
}

int EdgeBehindMinusCorner(int corner, int step) {
  int score = 0;
  int p = corner + step;
  while (Cell(p) == -1) p += step;
  if (Cell(p) != 1) return TailCount(p, step, score);
  if (!IsOpen(p)) return 0;
  // Counts the empty squares after the first disc of colour 1.  They may run
  // to the end of the edge; then there is no square left to check and the
  // count so far is the result.
  const int edge_end = corner + 8 * step;  // the wall that closes the edge
  p += step;
  while (p != edge_end && Cell(p) == kEmpty) {
    score += 4;
    p += step;
  }
  score += 4;
  if (p == edge_end) return score;
  return RunEndCheck(p, step, 1, score);
}

int EdgeToPlusCorner(int corner, int step) {
  int score = 0;
  int p = corner + step;
  if (Cell(p) == -1 && IsAttackable(p)) {
    p = CountRun(p, step, -1, &score);
    score -= 4;  // the first disc is not counted
  }
  if (Cell(p) == 1 && !IsOpen(p)) p = CountRun(p, step, 1, &score);
  if (Cell(p) == -1) {
    if (!IsOpen(p)) return 0;
    p = CountRun(p, step, -1, &score);
    return RunEndCheck(p, step, -1, score);
  }
  return TailCount(p, step, score);
}

int EdgeToMinusCorner(int corner, int step) {
  int score = 0;
  int p = corner + step;
  if (Cell(p) == 1 && IsAttackable(p)) {
    p = CountRun(p, step, 1, &score);
    score -= 4;  // the first disc is not counted
    if (!IsOpen(p)) CornerThreat = 1;
    return score;
  }
  if (Cell(p) == -1 && IsOpen(p)) p = CountRun(p, step, -1, &score);
  if (Cell(p) == 1) {
    if (!IsOpen(p)) return 0;
    p = CountRun(p, step, 1, &score);
    return RunEndCheck(p, step, 1, score);
  }
  return TailCount(p, step, score);
}

int CSquarePlus(int corner, int step) { return CSquareScore(corner, step, 1, MinusReach); }

int CSquareMinus(int corner, int step) { return CSquareScore(corner, step, -1, Marks); }

void ScoreCorner(int corner, int a, int b) {
  const int8_t owner = Cell(corner);
  if (owner == 1) {
    CornerScore += EdgeBehindPlusCorner(corner, a);
    CornerScore += EdgeBehindPlusCorner(corner, b) + 10;
    return;
  }
  if (owner == -1) {
    CornerScore -= EdgeBehindMinusCorner(corner, a);
    CornerScore -= EdgeBehindMinusCorner(corner, b) + 10;
    return;
  }
  const int x_square = corner + a + b;
  if (Marks[corner] != 0) {
    CornerScore += EdgeToPlusCorner(corner, a) + EdgeToPlusCorner(corner, b) + 14;
    return;
  }
  if (MinusReach[corner] != 0) {
    CornerThreat = Cell(x_square) == 1 ? 1 : 0;
    const int along_a = EdgeToMinusCorner(corner, a);
    const int along_b = EdgeToMinusCorner(corner, b);
    if (CornerThreat == 1) {
      CornerScore -= along_a + along_b + 14;
      return;
    }
  }
  const int8_t x_cell = Cell(x_square);
  if (x_cell == -1) {
    CornerScore += 10;
  } else if (x_cell == 1) {
    CornerScore -= 10;
  } else {
    CornerScore += CSquareTerm(corner, a);
    CornerScore += CSquareTerm(corner, b);
  }
}

void ScoreCorners() {
  CornerScore = 0;
  ScoreCorner(10, 1, 9);    // A1
  ScoreCorner(73, 1, -9);   // A8
  ScoreCorner(17, -1, 9);   // H1
  ScoreCorner(80, -1, -9);  // H8
}
