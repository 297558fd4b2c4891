#pragma once
// Independent reference searches on the host's bitboard, for checking
// Bramble's searches.
#include "bramble/bramble_board.h"
#include "game/game_board.h"

namespace bramble_test {

// Final disc balance for `bramble` (its discs minus the other side's) when
// both sides play perfectly from `p`.
int PerfectBalance(const game::Position& p, game::Colour bramble);

// Plain minimax over `plies` plies, a pass counting as one, with Bramble's
// evaluation at the leaves and +-9999 (0 for a draw) where the game ends
// before; the score is from `bramble`'s side.
int MidgameMinimax(const game::Position& p, game::Colour bramble, int plies);

// Bramble's evaluation written term by term in the plainest way: two
// CanFlip tests per square for mobility, and for each exclusive-square count
// its own tests, a cleared flag table and a flood fill from every list entry.
int ReferenceEvaluate(const BrambleBoard& board, const CandidateList& list);

}  // namespace bramble_test
