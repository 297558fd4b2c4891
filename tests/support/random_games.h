#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include "game/game_board.h"

namespace test_support {

// A position reached by `plies` random legal moves (passes when needed) from
// the start, or the final position if the game ends earlier.
game::Position RandomGamePosition(std::mt19937& rng, int plies);

// Positions from random legal games with the side to move able to move,
// spread over every stage of the game.
std::vector<game::Position> RandomPlayablePositions(uint32_t seed, int count);

// Positions with exactly `empties` empty squares (side to move may have to pass).
std::vector<game::Position> RandomPositionsWithEmpties(uint32_t seed, int count, int empties);

}  // namespace test_support
