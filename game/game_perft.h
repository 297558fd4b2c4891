#pragma once
#include <cstddef>
#include <cstdint>

#include "game/game_board.h"

namespace game {

// Leaves of the game tree `depth` plies below `p`, as engine authors count
// them to check move generation: a pass is a ply of its own and a game that
// ends before `depth` counts as one leaf.
uint64_t Perft(const Position& p, int depth);

// The same count, with the counts of positions that are reached again (by
// another order of moves, or as a mirror image of one already counted) taken
// from a table of at most `table_bytes` instead of walked again.
uint64_t HashedPerft(const Position& p, int depth, size_t table_bytes);

// The table HashedPerft uses unless told otherwise: enough for the
// positions of the usual depths, and never more than 1 GiB.
size_t DefaultPerftTableBytes(int depth);

}  // namespace game
