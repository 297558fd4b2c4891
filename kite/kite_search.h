#pragma once
#include <cstdint>

#include "rvs/rvs_board.h"

// Kite's search.  Its answer is defined by the plain minimax with a one-sided
// cut-off bound (kite_search_reference.h): the first root move in column-major
// order with the highest score.  SearchRoot reaches the same move and score
// with alpha-beta over bitboards and an exact endgame solver.
// All scores are from the side of colour 1.

constexpr int kEndgameEmpties = 10;  // this many empties or fewer: solve exactly
constexpr int kBaseDepth = 1;        // midgame depth below the root move
constexpr int kDeepeningEmpties = kEndgameEmpties + 18;  // up to here: depth kBaseDepth + 2

constexpr int kMidgameWin = 9999;     // game over inside the midgame search
constexpr int kMidgameWorst = 10000;  // starting best of a midgame node and the root
constexpr int kEndgameWorst = 64;     // starting best of an endgame node

// Shift-JIS remarks.
extern const char kKiteSearchedRemark[];    // ポン!
extern const char kKiteLastSquareRemark[];  // The end!!

// Chooses the move for `side` on `board`.  Writes column and row (1..8) of the
// move; with no legal move column becomes -1 and row is left alone.  Writes
// the score (midgame: evaluation points; endgame: disc difference x 100),
// except with exactly one empty square, which is named without a search and
// leaves score alone.  Returns the remark.
const char* SearchRoot(const RvsBoard* board, int8_t side, int* column, int* row, int* score);

// 1 when the last SearchRoot call left the answer to the plain search (see
// kite_search.cpp: only positions with evaluations beyond +-kMidgameWorst
// need it), else 0.  For the tests.
extern int KiteAnsweredByPlainSearch;

#ifdef KITE_COUNT_NODES
// Benchmark builds only: search nodes visited so far (calls of the search
// routines, leaves included).
extern uint64_t KiteSearchCalls;
#define KITE_COUNT_CALL() (++KiteSearchCalls)
#else
#define KITE_COUNT_CALL() ((void)0)
#endif
