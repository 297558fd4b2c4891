#pragma once
#include <cstdint>

// Ember's board routines on a 64-cell board laid out as the ZugBoard: square
// (x, y) is cell 8*x + y, 0 is empty, any other value a disc of that code.
// Inside these routines the opponent of a colour is fixed by the code: 2 for
// 1, and 1 for every other code.

constexpr int kEmberCells = 64;

// Number of cells equal to `colour`.
int CountDiscs(const uint8_t* board, uint8_t colour);

// Discs that `colour` would turn by playing on (x, y); 0 when the square is
// occupied or nothing is captured.  Cells off the board read as empty.
int CountFlips(const uint8_t* board, int x, int y, uint8_t colour);

// Plays `colour` on (x, y) in place.  Only called where CountFlips is above 0.
void MakeMove(uint8_t* board, int x, int y, uint8_t colour);

// 1 when `colour` has no square with CountFlips above 0, else 0.
int HasNoMove(const uint8_t* board, uint8_t colour);

// 1 when neither colour 2 nor colour 1 can move, or when discs of colours 1
// and 2 fill every cell; else 0.
int IsGameOver(const uint8_t* board);

// The cells of the codes 0, 1 and 2 (bit i is cell i), read once per board:
// every colour's moves need them, since a fixed opponent is always 1 or 2.
struct EmberCellMasks {
  uint64_t empty;
  uint64_t code1;
  uint64_t code2;
};
EmberCellMasks ReadCellMasks(const uint8_t* board);

// The cells of `colour` on the board that `masks` were read from.
uint64_t ColourMask(const uint8_t* board, const EmberCellMasks& masks, uint8_t colour);

// Bit i set where CountFlips for `colour` is above 0 on cell i.
uint64_t LegalSquares(const uint8_t* board, const EmberCellMasks& masks, uint8_t colour);
