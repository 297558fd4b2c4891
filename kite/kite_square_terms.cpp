// The square terms: grades and crowds of the empty squares, settled discs,
// mobility and frontier sums.
#include "kite/kite_evaluation.h"
#include "kite/kite_square_weights.h"

namespace {

using kite::GradeOf;
using kite::SquareTable;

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

constexpr BoardTable kFrontierBaseCells = ByBoardIndex(kite::kFrontierBase);
constexpr BoardTable kMobilityWeightCells = ByBoardIndex(kite::kMobilityWeight);
constexpr BoardTable kFrontierWeightCells = ByBoardIndex(kite::kFrontierWeight);

// What each square hands to its row and column neighbours and to its diagonal
// neighbours, for one crowd.  Cells 0..9 and 81..90 stay 0, so every crowd
// cell of 10..80 is the plain sum of its eight neighbours' shares: the same
// 8-bit sum that spreading each square's share outwards gives, without
// branches.
uint8_t PlusStraight[kRvsBoardCells];
uint8_t PlusDiagonal[kRvsBoardCells];
uint8_t MinusStraight[kRvsBoardCells];
uint8_t MinusDiagonal[kRvsBoardCells];

inline int8_t NeighbourSum(const uint8_t* straight, const uint8_t* diagonal, int x) {
  const unsigned sum = straight[x - 9] + straight[x - 1] + straight[x + 1] + straight[x + 9] +
                       diagonal[x - 10] + diagonal[x - 8] + diagonal[x + 8] + diagonal[x + 10];
  return static_cast<int8_t>(static_cast<uint8_t>(sum));
}

// Writes cells 10..80 of both crowds from the shares.  Wall cells get sums
// too; nothing reads them.
void GatherCrowds() {
  for (int x = 10; x <= 80; ++x) PlusCrowd[x] = NeighbourSum(PlusStraight, PlusDiagonal, x);
  for (int x = 10; x <= 80; ++x) MinusCrowd[x] = NeighbourSum(MinusStraight, MinusDiagonal, x);
}

}  // namespace

// The passes run as straight loops over cells 10..80 with selects instead of
// branches, so the compiler can vectorise them; walls select nothing.

void GradeSquares() {
  const int8_t* cells = EvaluatedBoard->cells;
  // Empty square: each colour's capture weight w becomes its grade g (9 - w,
  // or 3 for 6), which spreads u = g + 6 diagonally and u + u / 2 along rows
  // and columns.  Discs and walls spread nothing.
  for (int x = 10; x <= 80; ++x) {
    const int8_t cell = cells[x];
    const int8_t plus_weight = Marks[x];
    const int8_t minus_weight = MinusReach[x];
    uint8_t plus_u = static_cast<uint8_t>(GradeOf(plus_weight) + 6);
    plus_u = ((cell == kEmpty) & (plus_weight != 0)) ? plus_u : 0;
    uint8_t minus_u = static_cast<uint8_t>(GradeOf(minus_weight) + 6);
    minus_u = ((cell == kEmpty) & (minus_weight != 0)) ? minus_u : 0;
    PlusDiagonal[x] = plus_u;
    PlusStraight[x] = static_cast<uint8_t>(plus_u + (plus_u >> 1));
    MinusDiagonal[x] = minus_u;
    MinusStraight[x] = static_cast<uint8_t>(minus_u + (minus_u >> 1));
  }
  GatherCrowds();

  // A disc that is not open is settled.  -64..64: no 8-bit lane can wrap.
  int8_t settled = 0;
  for (int x = 10; x <= 80; ++x) {
    const int8_t cell = cells[x];
    int8_t closed = (Marks[x] & MARK_OPEN) ? 0 : cell;
    closed = cell == kWall ? 0 : closed;
    settled = static_cast<int8_t>(settled + closed);
  }
  SettledBalance += settled;

  // MinusReach: the grade at an empty square; at a disc the frontier value
  // (the whole Marks cell with its mark bits on top of FrontierBase) when it
  // is open and borders an empty stretch, else 0.
  for (int x = 10; x <= 80; ++x) {
    const int8_t cell = cells[x];
    const int8_t marks = Marks[x];
    const int8_t reach = MinusReach[x];
    int8_t frontier = static_cast<int8_t>(kFrontierBaseCells.cells[x] + marks);
    frontier = (marks & MARK_OPEN) ? frontier : 0;
    frontier = marks >= 4 ? frontier : 0;
    const int8_t kept = cell == kWall ? reach : frontier;
    int8_t grade = static_cast<int8_t>(GradeOf(reach));
    grade = reach == 0 ? 0 : grade;
    MinusReach[x] = cell == kEmpty ? grade : kept;
  }
  // Marks: the grade at an empty square; discs keep their marks.
  for (int x = 10; x <= 80; ++x) {
    const int8_t cell = cells[x];
    const int8_t marks = Marks[x];
    int8_t grade = static_cast<int8_t>(GradeOf(marks));
    grade = marks == 0 ? 0 : grade;
    Marks[x] = cell == kEmpty ? grade : marks;
  }
}

void SumMobility() {
  // Each term is at most 7 + 12 * 8 + 128, so 16-bit sums cannot overflow.
  const int8_t* cells = EvaluatedBoard->cells;
  uint16_t plus = 0;
  uint16_t minus = 0;
  for (int x = 10; x <= 80; ++x) {
    const bool empty = cells[x] == kEmpty;
    const int16_t plus_grade = Marks[x];
    const int16_t minus_grade = MinusReach[x];
    const int16_t weight = kMobilityWeightCells.cells[x];
    const int16_t plus_excess = static_cast<int16_t>(12 * plus_grade - PlusCrowd[x]);
    const int16_t minus_excess = static_cast<int16_t>(12 * minus_grade - MinusCrowd[x]);
    const uint16_t plus_term = static_cast<uint16_t>(weight + (plus_excess > 0 ? plus_excess : 0));
    const uint16_t minus_term =
        static_cast<uint16_t>(weight + (minus_excess > 0 ? minus_excess : 0));
    plus = static_cast<uint16_t>(plus + ((empty & (plus_grade != 0)) ? plus_term : 0));
    minus = static_cast<uint16_t>(minus + ((empty & (minus_grade != 0)) ? minus_term : 0));
  }
  PlusMobility += plus;
  MinusMobility += minus;
}

void SpreadFrontier() {
  const int8_t* cells = EvaluatedBoard->cells;
  for (int x = 10; x <= 80; ++x) {
    const int8_t cell = cells[x];
    const int8_t value = MinusReach[x];
    // A disc with frontier value v spreads u = v + 4 along rows and columns
    // and u / 2 diagonally.
    const uint8_t u = value != 0 ? static_cast<uint8_t>(value + 4) : 0;
    const uint8_t plus_u = cell == 1 ? u : 0;
    const uint8_t minus_u = cell == -1 ? u : 0;
    PlusStraight[x] = plus_u;
    PlusDiagonal[x] = plus_u >> 1;
    MinusStraight[x] = minus_u;
    MinusDiagonal[x] = minus_u >> 1;
  }
  GatherCrowds();
}

void SumFrontier() {
  // A frontier value is below 58, so each term is at most 26 + 570 + 128 and
  // the sums over 64 discs fit 16 bits.
  const int8_t* cells = EvaluatedBoard->cells;
  uint16_t plus = 0;
  uint16_t minus = 0;
  for (int x = 10; x <= 80; ++x) {
    const int8_t cell = cells[x];
    const int16_t value = MinusReach[x];
    const int16_t weight = static_cast<int16_t>(kFrontierWeightCells.cells[x] + 6);
    int16_t plus_excess = static_cast<int16_t>(10 * value - PlusCrowd[x]);
    plus_excess = plus_excess > 0 ? plus_excess : 0;
    int16_t minus_excess = static_cast<int16_t>(10 * value - MinusCrowd[x]);
    minus_excess = minus_excess > 0 ? minus_excess : 0;
    uint16_t plus_term = static_cast<uint16_t>(weight + plus_excess);
    plus_term = value == 0 ? 0 : plus_term;
    uint16_t minus_term = static_cast<uint16_t>(weight + minus_excess);
    minus_term = value == 0 ? 0 : minus_term;
    plus = static_cast<uint16_t>(plus + (cell == 1 ? plus_term : 0));
    minus = static_cast<uint16_t>(minus + (cell == -1 ? minus_term : 0));
  }
  PlusFrontier += plus;
  MinusFrontier += minus;
}
