#pragma once
// The square terms' constant tables, by row (1 to 8, top to bottom) and
// column (A to H): read by the square passes over the board and by the ones
// over the bit order (bit 8 * (row - 1) + column - 1 is entry [row - 1][column - 1]).
#include <cstdint>

namespace kite {

using SquareTable = int8_t[8][8];  // [row - 1][column - 1]

// Added to an exposed disc's Marks cell to form its frontier value.
inline constexpr SquareTable kFrontierBase = {
    {0, 6, 4, 5, 5, 4, 6, 0}, {6, 6, 5, 5, 5, 5, 6, 6}, {4, 5, 5, 4, 4, 5, 5, 4},
    {5, 5, 4, 4, 4, 4, 5, 5}, {5, 5, 4, 4, 4, 4, 5, 5}, {4, 5, 5, 4, 4, 5, 5, 4},
    {6, 6, 5, 5, 5, 5, 6, 6}, {0, 6, 4, 5, 5, 4, 6, 0},
};
// Base value of a graded empty square in the mobility sum.
inline constexpr SquareTable kMobilityWeight = {
    {7, 0, 7, 6, 6, 7, 0, 7}, {0, 0, 5, 6, 6, 5, 0, 0}, {7, 5, 6, 7, 7, 6, 5, 7},
    {6, 6, 7, 7, 7, 7, 6, 6}, {6, 6, 7, 7, 7, 7, 6, 6}, {7, 5, 6, 7, 7, 6, 5, 7},
    {0, 0, 5, 6, 6, 5, 0, 0}, {7, 0, 7, 6, 6, 7, 0, 7},
};
// Base value of an exposed disc in the frontier sum.
inline constexpr SquareTable kFrontierWeight = {
    {0, 18, 14, 16, 16, 14, 18, 0},   {18, 20, 16, 14, 14, 16, 20, 18},
    {14, 16, 16, 14, 14, 16, 16, 14}, {16, 14, 14, 14, 14, 14, 14, 16},
    {16, 14, 14, 14, 14, 14, 14, 16}, {14, 16, 16, 14, 14, 16, 16, 14},
    {18, 20, 16, 14, 14, 16, 20, 18}, {0, 18, 14, 16, 16, 14, 18, 0},
};

// Grade of a capture weight of 1..6: 8 for 1 down to 4 for 5, and 3 for 6.
// The smaller the weight, the higher the grade.
inline uint8_t GradeOf(int8_t weight) {
  const int8_t grade = static_cast<int8_t>(9 - weight);
  return static_cast<uint8_t>(weight >= 6 ? 3 : grade);
}

}  // namespace kite
