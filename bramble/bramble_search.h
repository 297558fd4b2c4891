#pragma once
// Bramble's three searches.  All scores are from Bramble's side.  `side` +1
// means Bramble is to move and the node maximises; any other value means the
// opponent is to move and the node minimises.  `bound` is the caller's best
// score so far: a maximising node returns as soon as a child reaches it from
// below, a minimising node as soon as one reaches it from above.  `passed`
// is 1 only in the call made for a pass, so that a second pass ends the game.
// `board` and `list` (its empty squares) are worked on in place while the
// search runs: the searches play and take back moves on the board and
// reorder the list, and hand both back as they got them.
#include <cstdint>

#include "bramble/bramble_board.h"

// Scores beyond any evaluation: the end of the game in the midgame search,
// and the starting values of the nodes.
constexpr int kBrambleWinScore = 9999;
constexpr int kBrambleNodeStart = 10000;

// Searches until the node's depth equals `Depth` and evaluates there; a game
// that ends before scores +-9999 (0 for a draw).
int BrambleMidgameSearch(BrambleBoard* board, CandidateList* list, int side, int bound, int depth,
                         int passed);

// Searches to the end of the game and returns the final disc balance.
int BrambleExactSolve(BrambleBoard* board, CandidateList* list, int side, int bound, int passed);

// As BrambleExactSolve, but a node stops as soon as a win (maximising) or a
// loss (minimising) is established: the sign is right, the margin may not be.
int BrambleWinLossSolve(BrambleBoard* board, CandidateList* list, int side, int bound, int passed);

#ifdef BRAMBLE_COUNT_NODES
// Search calls since the counter was last reset (benchmark builds only).
extern uint64_t BrambleNodes;
#define BRAMBLE_COUNT_NODE() (++BrambleNodes)
#else
#define BRAMBLE_COUNT_NODE() ((void)0)
#endif
