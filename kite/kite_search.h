#pragma once
#include <cstdint>

#include "kite/kite_search_rules.h"
#include "rvs/rvs_board.h"

// Kite's search.  Its answer is defined by the plain minimax with a one-sided
// cut-off bound (kite_search_reference.h): the first root move in column-major
// order with the highest score.  SearchRoot reaches the same move and score
// with alpha-beta over bitboards and an exact endgame solver, by the rules
// of kite_search_rules.h.

// Chooses the move for `side` on `board`.  Writes column and row (1..8) of the
// move; with no legal move column becomes -1 and row is left alone.  Writes
// the score (midgame: evaluation points; endgame: disc difference x 100),
// except with exactly one empty square, which is named without a search and
// leaves score alone.  Returns the remark.
const char* SearchRoot(const RvsBoard* board, int8_t side, int* column, int* row, int* score);

// One root move and the score the root search gives it (SearchRoot's units).
struct KiteMoveScore {
  int column;  // 1..8
  int row;     // 1..8
  int score;
};

// The score SearchRoot's own search gives each legal move of `side` on
// `board`: the move searched at the root's depth with a window open enough
// that the score is exact for that depth (where the fast search cannot place
// a value, by the plain search, as SearchRoot falls back).  The highest score
// is SearchRoot's, and the first move with it is SearchRoot's move, except
// with exactly one empty square, where SearchRoot does not search.  Writes
// the moves in column-major order, the order in which the root breaks ties,
// and returns their number (0 with no legal move).  `scores` holds 64.
int SearchRootMoveScores(const RvsBoard* board, int8_t side, KiteMoveScore* scores);

// 1 when the last SearchRoot call left the answer to the plain search (see
// kite_search.cpp: only positions with evaluations beyond +-kMidgameWorst
// need it), else 0.  For the tests.
extern int KiteAnsweredByPlainSearch;
