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

// Reorders the root list for colour +1, best first, by the evaluation after
// each move; with fewer than two legal moves the order is left alone.
void OrderCandidates(const BrambleBoard* board, CandidateList* list);

// The sort of OrderCandidates: largest score first by selection, the lowest
// index winning a tie, stopping once an illegal entry (-10000) is placed.
// Moves the scores along with the squares.
void SelectionSortCandidates(CandidateList* list, int scores[]);

enum BrambleMode { kBrambleExact, kBrambleWinLoss, kBrambleMidgame };

// The mode for `empties` empty squares under the current settings; in
// midgame mode *depth receives `Depth` raised near the endgame thresholds.
BrambleMode ChooseBrambleMode(int empties, int* depth);
