// The host's board: its move generation against a plain square-by-square
// reference, and the perft counts that engine authors check against.
#include <gtest/gtest.h>

#include "game/game_board.h"
#include "game/game_perft.h"
#include "game/perft_walk_variants.h"
#include "host/notation/position_text.h"
#include "tests/support/random_games.h"

namespace {

// Walks each direction square by square, with explicit bounds.
uint64_t ReferenceFlips(uint64_t own, uint64_t other, int square) {
  if ((own | other) & game::SquareBit(square)) return 0;
  uint64_t flips = 0;
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      if (!dx && !dy) continue;
      uint64_t run = 0;
      int x = square % 8 + dx;
      int y = square / 8 + dy;
      while (x >= 0 && x < 8 && y >= 0 && y < 8 &&
             (other & game::SquareBit(game::SquareIndex(x, y)))) {
        run |= game::SquareBit(game::SquareIndex(x, y));
        x += dx;
        y += dy;
      }
      if (run && x >= 0 && x < 8 && y >= 0 && y < 8 &&
          (own & game::SquareBit(game::SquareIndex(x, y)))) {
        flips |= run;
      }
    }
  }
  return flips;
}

uint64_t ReferenceMoves(uint64_t own, uint64_t other) {
  uint64_t moves = 0;
  for (int square = 0; square < 64; ++square) {
    if (ReferenceFlips(own, other, square)) moves |= game::SquareBit(square);
  }
  return moves;
}

TEST(HostBoard, MovesAndFlipsMatchTheReferenceOnRandomGames) {
  for (const game::Position& p : test_support::RandomPlayablePositions(7, 400)) {
    ASSERT_EQ(game::LegalMoves(p.Own(), p.Other()), ReferenceMoves(p.Own(), p.Other()));
    for (int square = 0; square < 64; ++square) {
      ASSERT_EQ(game::Flips(p.Own(), p.Other(), square), ReferenceFlips(p.Own(), p.Other(), square))
          << "square " << square;
    }
  }
}

// Runs that reach an edge must neither wrap into the next row nor capture
// without a closing disc.
TEST(HostBoard, RunsStopAtTheEdges) {
  struct Case {
    const char* name;
    uint64_t own;
    uint64_t other;
  };
  auto bits = [](std::initializer_list<const char*> squares) {
    uint64_t mask = 0;
    for (const char* s : squares) mask |= game::SquareBit(game::ParseSquare(s));
    return mask;
  };
  const Case cases[] = {
      {"row end h1 then a2", bits({"a2"}), bits({"g1", "h1"})},
      {"full row of six", bits({"h1"}), bits({"b1", "c1", "d1", "e1", "f1", "g1"})},
      {"diagonal to the corner", bits({"h8"}), bits({"b2", "c3", "d4", "e5", "f6", "g7"})},
      {"diagonal off the side", bits({"a5"}), bits({"h3", "g2"})},
      {"column edge", bits({"d8"}), bits({"d2", "d3", "d4", "d5", "d6", "d7"})},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(game::LegalMoves(c.own, c.other), ReferenceMoves(c.own, c.other)) << c.name;
    for (int square = 0; square < 64; ++square) {
      EXPECT_EQ(game::Flips(c.own, c.other, square), ReferenceFlips(c.own, c.other, square))
          << c.name << " at " << game::SquareName(square);
    }
  }
}

// The perft walk as first written, square by square over the reference
// moves: `passed` tells that the previous ply was a pass.
uint64_t ReferencePerft(uint64_t own, uint64_t other, int depth, bool passed = false) {
  const uint64_t moves = ReferenceMoves(own, other);
  if (!moves) {
    if (passed || depth == 1) return 1;
    return ReferencePerft(other, own, depth - 1, true);
  }
  if (depth == 1) return game::CountDiscs(moves);
  uint64_t leaves = 0;
  for (int square : game::Squares(moves)) {
    const uint64_t flips = ReferenceFlips(own, other, square);
    leaves += ReferencePerft(other & ~flips, own | flips | game::SquareBit(square), depth - 1);
  }
  return leaves;
}

// Every build of the walks the processor can run: the portable one is
// checked here even where the AVX2 one is what Perft picks.
struct Walk {
  const char* name;
  uint64_t (*plain)(uint64_t, uint64_t, int);
  uint64_t (*hashed)(uint64_t, uint64_t, int, game::PerftTable&);
};

std::vector<Walk> RunnableWalks() {
  std::vector<Walk> walks = {
      {"portable", game::perft_walks::PlainPortable, game::perft_walks::HashedPortable}};
#if defined(GAME_PERFT_AVX2)
  if (game::perft_walks::CanRunAvx2()) {
    walks.push_back({"avx2", game::perft_walks::PlainAvx2, game::perft_walks::HashedAvx2});
  }
#endif
  return walks;
}

// Positions from every stage, with passes and finished games among their
// subtrees: the end of the game is where walks go wrong.
std::vector<game::Position> PerftPositions() {
  std::vector<game::Position> positions = test_support::RandomPlayablePositions(11, 24);
  for (int empties : {12, 6, 3}) {
    for (const game::Position& p : test_support::RandomPositionsWithEmpties(5, 12, empties)) {
      positions.push_back(p);
    }
  }
  return positions;
}

TEST(HostPerft, EveryWalkMatchesTheReferenceWalk) {
  const std::vector<game::Position> positions = PerftPositions();
  for (const Walk& walk : RunnableWalks()) {
    for (const game::Position& p : positions) {
      for (int depth = 1; depth <= 4; ++depth) {
        const uint64_t expected = ReferencePerft(p.Own(), p.Other(), depth);
        ASSERT_EQ(walk.plain(p.Own(), p.Other(), depth), expected)
            << walk.name << " depth " << depth << " " << host::FormatBoard(p);
        game::PerftTable table(1 << 16);
        ASSERT_EQ(walk.hashed(p.Own(), p.Other(), depth, table), expected)
            << walk.name << " hashed, depth " << depth << " " << host::FormatBoard(p);
      }
    }
  }
}

// The hashed walk gives the plain counts whether its table holds every
// position or keeps replacing them (one bucket: every position collides).
TEST(HostPerft, HashedCountsEqualPlainCounts) {
  for (const Walk& walk : RunnableWalks()) {
    const game::Position start = game::StartPosition();
    for (int depth = 1; depth <= 9; ++depth) {
      const uint64_t plain = walk.plain(start.Own(), start.Other(), depth);
      for (size_t bytes : {size_t{64}, size_t{1} << 20}) {
        game::PerftTable table(bytes);
        EXPECT_EQ(walk.hashed(start.Own(), start.Other(), depth, table), plain)
            << walk.name << " depth " << depth << ", table of " << table.Bytes() << " bytes";
      }
    }
    for (const game::Position& p : test_support::RandomPositionsWithEmpties(9, 6, 14)) {
      game::PerftTable table(1 << 12);
      EXPECT_EQ(walk.hashed(p.Own(), p.Other(), 8, table), walk.plain(p.Own(), p.Other(), 8))
          << walk.name << " " << host::FormatBoard(p);
    }
  }
  EXPECT_EQ(game::HashedPerft(game::StartPosition(), 9, 1 << 20), 3005288u);
}

TEST(HostPerft, CountsTheLeavesFromTheStart) {
  const uint64_t expected[] = {4, 12, 56, 244, 1396, 8200, 55092, 390216, 3005288};
  for (int depth = 1; depth <= 9; ++depth) {
    EXPECT_EQ(game::Perft(game::StartPosition(), depth), expected[depth - 1]) << "depth " << depth;
  }
}

TEST(HostPerft, CountsPassesAsPliesAndFinishedGamesAsOneLeaf) {
  // White to move cannot (the only white disc is cornered); black then can.
  game::Position pass;
  pass.black = game::SquareBit(game::ParseSquare("a1"));
  pass.white = game::SquareBit(game::ParseSquare("b1"));
  pass.to_move = game::Colour::White;
  EXPECT_EQ(game::Perft(pass, 1), 1u);  // the pass itself
  EXPECT_EQ(game::Perft(pass, 2), 1u);  // black's only move, c1
  EXPECT_EQ(game::Perft(pass, 5), 1u);  // c1 wipes white out: one finished game

  game::Position over;
  over.black = game::SquareBit(0);
  EXPECT_EQ(game::Perft(over, 3), 1u);
}

}  // namespace
