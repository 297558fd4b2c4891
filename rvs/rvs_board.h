#pragma once
#include <cstdint>

// The mailbox board of the Rvs engines: 64 playing squares framed by walls,
// so a walk in any direction ends at a wall without range tests.
// The square in row r and column c (both 1 to 8) has index 9*r + c.

constexpr int kRvsBoardCells = 91;
constexpr int8_t kEmpty = 0;
constexpr int8_t kWall = 100;

// Index steps in their fixed order: up-left, up, up-right, left, right,
// down-left, down, down-right.
constexpr int kRvsDirections[8] = {-10, -9, -8, -1, 1, 8, 9, 10};

struct RvsBoard {
  int8_t cells[kRvsBoardCells];
};

struct EmptyList {
  int32_t squares[64];
  int32_t count;
};

constexpr int RvsSquareIndex(int column, int row) { return 9 * row + column; }

// Empty playing squares inside the walls.
void ResetBoard(RvsBoard* board);

// Plays `colour` on `square` of `source` into `destination`.  Returns 1 and
// writes the position after the move when the move is legal; returns 0 and
// leaves `destination` untouched when it is not.
int PlayMove(const RvsBoard* source, RvsBoard* destination, int square, int8_t colour);

// The empty playing squares in column-major order (A1, A2, ..., H8).
void BuildEmptyList(const RvsBoard* board, EmptyList* list);

// Copies the board so that `side` becomes colour 1: side 1 copies as is, any
// other value swaps the two colours.
void CopyBoardForSide(const RvsBoard* source, RvsBoard* destination, int8_t side);

// Discs of colour 1 minus discs of colour -1.
int DiscDifference(const RvsBoard* board);
