// Kite's bitboard moves and flips against the host's board, whose code they
// share nothing with: every empty square of positions from every stage of
// random games, both colours to move.
#include "kite/kite_bitboard.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>

#include "game/game_board.h"
#include "host/plugins/rvs_codec.h"
#include "tests/support/random_games.h"

namespace {

TEST(KiteBitboard, MovesAndFlipsAreTheGamesOwn) {
  int legal = 0;
  for (int empties = 1; empties <= 60; ++empties) {
    for (const game::Position& p :
         test_support::RandomPositionsWithEmpties(500 + empties, 4, empties)) {
      for (bool swap : {false, true}) {
        const uint64_t own = swap ? p.Other() : p.Own();
        const uint64_t other = swap ? p.Own() : p.Other();
        EXPECT_EQ(kite::LegalMoves(own, other), game::LegalMoves(own, other))
            << host::ToPositionString(p);
        // Two positions at once: this one and its colours swapped.
        uint64_t first;
        uint64_t second;
        kite::LegalMovesOfTwo(own, other, other, own, &first, &second);
        EXPECT_EQ(first, game::LegalMoves(own, other)) << host::ToPositionString(p);
        EXPECT_EQ(second, game::LegalMoves(other, own)) << host::ToPositionString(p);
        for (int square = 0; square < 64; ++square) {
          const uint64_t bit = uint64_t{1} << square;
          if ((own | other) & bit) continue;
          const uint64_t flips = game::Flips(own, other, square);
          legal += flips != 0;
          ASSERT_EQ(kite::Flips(bit, own, other), flips)
              << host::ToPositionString(p) << " " << game::SquareName(square);
        }
      }
    }
  }
  EXPECT_GT(legal, 1000);
}

// Each square's own flip routine against the general one: every empty square
// of random boards, dense and sparse, so that every ray of every square meets
// runs of each length, ended by either colour, the edge or an empty square.
TEST(KiteBitboard, EachSquaresFlipRoutineIsTheGeneralOne) {
  std::mt19937_64 rng(47);
  int turning = 0;
  for (int n = 0; n < 3000; ++n) {
    const uint64_t discs = rng() | (n % 2 ? rng() : 0);
    const uint64_t own = discs & rng();
    const uint64_t other = discs & ~own;
    for (int square = 0; square < 64; ++square) {
      const uint64_t bit = uint64_t{1} << square;
      if (discs & bit) continue;
      const uint64_t flips = kite::Flips(bit, own, other);
      turning += flips != 0;
      ASSERT_EQ(kite::FlipsOn(square, own, other), flips)
          << std::hex << own << " " << other << " " << std::dec << game::SquareName(square);
    }
  }
  EXPECT_GT(turning, 10000);
}

// The count of turned discs on the last empty square, for both colours,
// against the flips: every square of random full boards, so every line
// length and every position along it.
TEST(KiteBitboard, LastFlipCountIsTheNumberOfFlips) {
  std::mt19937_64 rng(31);
  int turning = 0;
  for (int n = 0; n < 400; ++n) {
    const uint64_t discs = rng();
    for (int square = 0; square < 64; ++square) {
      const uint64_t bit = uint64_t{1} << square;
      const uint64_t own = discs & ~bit;
      const uint64_t other = ~discs & ~bit;
      for (const auto& [mover, opponent] : {std::pair{own, other}, std::pair{other, own}}) {
        const int flips = kite::Count(kite::Flips(bit, mover, opponent));
        turning += flips != 0;
        ASSERT_EQ(kite::LastFlipCount(square, mover), flips)
            << std::hex << mover << " " << std::dec << game::SquareName(square);
      }
    }
  }
  EXPECT_GT(turning, 10000);
}

}  // namespace
