#pragma once
#include <cstdint>

#include "game/game_board.h"

namespace game {

// Leaves of the game tree `depth` plies below `p`, as engine authors count
// them to check move generation: a pass is a ply of its own and a game that
// ends before `depth` counts as one leaf.
uint64_t Perft(const Position& p, int depth);

}  // namespace game
