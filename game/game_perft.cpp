#include "game/game_perft.h"

#include <bit>

namespace game {

namespace {

// `own` is to move.  `passed` tells that the previous ply was a pass, so a
// second one in a row ends the game.
uint64_t Count(uint64_t own, uint64_t other, int depth, bool passed) {
  uint64_t moves = LegalMoves(own, other);
  if (!moves) {
    if (passed) return 1;
    // The pass takes a ply; at the last ply the passing position is the leaf,
    // unless the opponent cannot move either (game over, also one leaf).
    if (depth == 1) return 1;
    return Count(other, own, depth - 1, true);
  }
  if (depth == 1) return static_cast<uint64_t>(std::popcount(moves));
  uint64_t leaves = 0;
  while (moves) {
    const int square = std::countr_zero(moves);
    moves &= moves - 1;
    const uint64_t flips = Flips(own, other, square);
    leaves += Count(other & ~flips, own | flips | SquareBit(square), depth - 1, false);
  }
  return leaves;
}

}  // namespace

uint64_t Perft(const Position& p, int depth) {
  if (depth <= 0) return 1;
  return Count(p.Own(), p.Other(), depth, false);
}

}  // namespace game
