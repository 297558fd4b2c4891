#pragma once
// Bramble's answer to zug_think: orders the root moves, searches them in the
// mode that the number of empty squares and the settings choose, and returns
// a remark by the best score.
#include <cstdint>

#include "bramble/bramble_board.h"

// The body of zug_think (same arguments).  Writes the chosen square, 0-based,
// to *move_x and *move_y and returns the remark (Shift-JIS, static storage).
// Without a legal move, and for inputs it refuses (a NULL pointer, more than
// 60 empty squares), nothing is written and the remark is the losing one.
const char* BrambleThink(int32_t reserved, const uint8_t* zug_board, int32_t opponent_colour,
                         int32_t own_colour, int32_t* move_x, int32_t* move_y);

// The same answer from the plain ordering and searches (the mailbox
// evaluation, BrambleMidgameSearch, BrambleExactSolve): slow, kept as the
// oracle that BrambleThink is checked against.
const char* BrambleThinkPlain(int32_t reserved, const uint8_t* zug_board, int32_t opponent_colour,
                              int32_t own_colour, int32_t* move_x, int32_t* move_y);

// Reorders the root list for colour +1, best first, by the evaluation after
// each move; with fewer than two legal moves the order is left alone.
// OrderCandidatesPlain does the same with the mailbox evaluation.
void OrderCandidates(const BrambleBoard* board, CandidateList* list);
void OrderCandidatesPlain(const BrambleBoard* board, CandidateList* list);

// The sort of OrderCandidates: largest score first by selection, the lowest
// index winning a tie, stopping once an illegal entry (-10000) is placed.
// Moves the scores along with the squares.
void SelectionSortCandidates(CandidateList* list, int scores[]);

enum BrambleMode { kBrambleExact, kBrambleWinLoss, kBrambleMidgame };

// The mode for `empties` empty squares under the current settings; in
// midgame mode *depth receives `Depth` raised near the endgame thresholds.
BrambleMode ChooseBrambleMode(int empties, int* depth);

// Tries the ordered root moves with the mode's search and keeps the best,
// writing each move taken (0-based) to the out-parameters; returns the best
// score, -30000 when no entry is legal.  Equal midgame scores are settled by
// one draw each; win/loss mode stops as soon as a won move is held.
// SearchRoot uses the fast exact solver and midgame search (win/loss mode
// stays plain); SearchRootPlain the plain searches throughout.  Both answer
// alike, draws included.  In midgame mode `Depth` must already be raised.
int SearchRoot(const BrambleBoard* root, CandidateList* list, BrambleMode mode, int32_t* move_x,
               int32_t* move_y);
int SearchRootPlain(const BrambleBoard* root, CandidateList* list, BrambleMode mode,
                    int32_t* move_x, int32_t* move_y);
