#pragma once
#include <cstdint>

#include "rvs/rvs_board.h"

// Otter: no search.  A corner if one is legal, else the legal square away
// from the corner regions that changes the fewest cells, else the last legal
// square next to a corner; one of five remarks drawn at random; score 0.

constexpr int kOtterRemarkCount = 5;
// Shift-JIS texts, in draw order 0..4.
extern const char* const OtterRemarks[kOtterRemarkCount];
// The display name returned by RvsInfo.
extern const char kOtterName[];

// 1 when `colour` may play on `square` of `board`; only reads the board.
int IsLegalSquare(const RvsBoard* board, int square, int8_t colour);

// Chooses Otter's square for `side`.  Returns 1 and the column and row (1..8)
// of the move, or 0 when the side has no legal square.
int OtterChooseSquare(const RvsBoard* position, int8_t side, int* column, int* row);

// Otter's whole answer to a PositionString, as RvsThink gives it.
const char* OtterThink(const char* position_string);
