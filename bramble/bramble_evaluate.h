#pragma once
// Bramble's static evaluation, from Bramble's side (+1 discs) whoever moves.
#include "bramble/bramble_board.h"

// score = 3 * (M - 10 * Q - 15 * X) + 300 * K + 100 * S - P - R(-1) + R(+1)
// with M mobility, Q C-squares, X X-squares, K corners, S edge runs anchored
// at corners, P disc balance and R(a) the exclusive squares of colour a.  M
// and R look at the squares of `list`, occupied or not.
int BrambleEvaluate(const BrambleBoard* board, const CandidateList* list);
