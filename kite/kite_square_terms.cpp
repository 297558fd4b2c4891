// The square terms: grades and crowds of the empty squares, settled discs,
// mobility and frontier sums.
#include "kite/kite_evaluation.h"

namespace {

using SquareTable = int8_t[8][8];  // [row - 1][column - 1]

struct BoardTable {
  int8_t cells[kRvsBoardCells];
};

constexpr BoardTable ByBoardIndex(const SquareTable& table) {
  BoardTable out{};
  for (int row = 1; row <= 8; ++row) {
    for (int column = 1; column <= 8; ++column) {
      out.cells[RvsSquareIndex(column, row)] = table[row - 1][column - 1];
    }
  }
  return out;
}

constexpr SquareTable kFrontierBase = {
    {0, 6, 4, 5, 5, 4, 6, 0}, {6, 6, 5, 5, 5, 5, 6, 6}, {4, 5, 5, 4, 4, 5, 5, 4},
    {5, 5, 4, 4, 4, 4, 5, 5}, {5, 5, 4, 4, 4, 4, 5, 5}, {4, 5, 5, 4, 4, 5, 5, 4},
    {6, 6, 5, 5, 5, 5, 6, 6}, {0, 6, 4, 5, 5, 4, 6, 0},
};
constexpr SquareTable kMobilityWeight = {
    {7, 0, 7, 6, 6, 7, 0, 7}, {0, 0, 5, 6, 6, 5, 0, 0}, {7, 5, 6, 7, 7, 6, 5, 7},
    {6, 6, 7, 7, 7, 7, 6, 6}, {6, 6, 7, 7, 7, 7, 6, 6}, {7, 5, 6, 7, 7, 6, 5, 7},
    {0, 0, 5, 6, 6, 5, 0, 0}, {7, 0, 7, 6, 6, 7, 0, 7},
};
constexpr SquareTable kFrontierWeight = {
    {0, 18, 14, 16, 16, 14, 18, 0},   {18, 20, 16, 14, 14, 16, 20, 18},
    {14, 16, 16, 14, 14, 16, 16, 14}, {16, 14, 14, 14, 14, 14, 14, 16},
    {16, 14, 14, 14, 14, 14, 14, 16}, {14, 16, 16, 14, 14, 16, 16, 14},
    {18, 20, 16, 14, 14, 16, 20, 18}, {0, 18, 14, 16, 16, 14, 18, 0},
};

constexpr BoardTable kFrontierBaseCells = ByBoardIndex(kFrontierBase);
constexpr BoardTable kMobilityWeightCells = ByBoardIndex(kMobilityWeight);
constexpr BoardTable kFrontierWeightCells = ByBoardIndex(kFrontierWeight);

inline void AddTo(int8_t* cell, int amount) { *cell = static_cast<int8_t>(*cell + amount); }

// Adds `straight` at the row and column neighbours of x and `diagonal` at the
// diagonal ones.  Neighbours that are walls take the additions unread.
inline void Spread(int8_t* crowd, int x, int straight, int diagonal) {
  AddTo(&crowd[x - 10], diagonal);
  AddTo(&crowd[x - 9], straight);
  AddTo(&crowd[x - 8], diagonal);
  AddTo(&crowd[x - 1], straight);
  AddTo(&crowd[x + 1], straight);
  AddTo(&crowd[x + 8], diagonal);
  AddTo(&crowd[x + 9], straight);
  AddTo(&crowd[x + 10], diagonal);
}

// Grades the capture weight in `reach`[x] and spreads the mobility crowd.
inline void GradeReach(int8_t* reach, int8_t* crowd, int x) {
  const int grade = CaptureGrade(reach[x]);
  reach[x] = static_cast<int8_t>(grade);
  const int u = grade + 6;
  Spread(crowd, x, u + u / 2, u);
}

inline int Positive(int value) { return value > 0 ? value : 0; }

}  // namespace

void GradeSquares() {
  const int8_t* cells = EvaluatedBoard->cells;
  for (int x = 10; x <= 80; ++x) {
    const int8_t colour = cells[x];
    if (colour == kEmpty) {
      if (Marks[x] != 0) GradeReach(Marks, PlusCrowd, x);
      if (MinusReach[x] != 0) GradeReach(MinusReach, MinusCrowd, x);
    } else if (colour != kWall) {
      MinusReach[x] = 0;
      const int8_t marks = Marks[x];
      if (!(marks & MARK_OPEN)) {
        SettledBalance += colour;
      } else if (marks >= 4) {
        MinusReach[x] = static_cast<int8_t>(kFrontierBaseCells.cells[x] + marks);
      }
    }
  }
}

void SumMobility() {
  const int8_t* cells = EvaluatedBoard->cells;
  for (int x = 10; x <= 80; ++x) {
    if (cells[x] != kEmpty) continue;
    if (Marks[x] != 0) {
      PlusMobility += kMobilityWeightCells.cells[x] + Positive(12 * Marks[x] - PlusCrowd[x]);
    }
    if (MinusReach[x] != 0) {
      MinusMobility += kMobilityWeightCells.cells[x] + Positive(12 * MinusReach[x] - MinusCrowd[x]);
    }
  }
}

void SpreadFrontier() {
  const int8_t* cells = EvaluatedBoard->cells;
  for (int x = 10; x <= 80; ++x) {
    PlusCrowd[x] = 0;
    MinusCrowd[x] = 0;
  }
  for (int x = 10; x <= 80; ++x) {
    const int8_t colour = cells[x];
    if (colour == kEmpty || colour == kWall || MinusReach[x] == 0) continue;
    const int u = MinusReach[x] + 4;
    Spread(colour == 1 ? PlusCrowd : MinusCrowd, x, u, u / 2);
  }
}

void SumFrontier() {
  const int8_t* cells = EvaluatedBoard->cells;
  for (int x = 10; x <= 80; ++x) {
    const int8_t colour = cells[x];
    if (colour == kEmpty || colour == kWall || MinusReach[x] == 0) continue;
    const int v = MinusReach[x];
    if (colour == 1) {
      PlusFrontier += kFrontierWeightCells.cells[x] + Positive(10 * v - PlusCrowd[x]) + 6;
    } else {
      MinusFrontier += kFrontierWeightCells.cells[x] + Positive(10 * v - MinusCrowd[x]) + 6;
    }
  }
}
