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
