// The fast board work, evaluation and searches against the plain forms they
// replace: on many random positions every answer must be the same.
// BRAMBLE_PROOF_SCALE=N (environment) multiplies the numbers of positions,
// for a longer run by hand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bramble/bramble_bit_evaluate.h"
#include "bramble/bramble_bit_midgame.h"
#include "bramble/bramble_bitboard.h"
#include "bramble/bramble_endgame.h"
#include "bramble/bramble_evaluate.h"
#include "bramble/bramble_last_flips.h"
#include "bramble/bramble_search.h"
#include "bramble/bramble_think.h"
#include "host/plugins/rvs_codec.h"
#include "rng/draw_random.h"
#include "tests/bramble/bramble_test_boards.h"
#include "tests/bramble/bramble_test_settings.h"
#include "tests/support/random_games.h"

namespace {

using bramble_test::BoardFromPosition;
using bramble_test::EmptySquares;
using bramble_test::SettingsGuard;

int Scale() {
  const char* text = std::getenv("BRAMBLE_PROOF_SCALE");
  const int scale = text ? std::atoi(text) : 1;
  return scale > 0 ? scale : 1;
}

// A board with every square drawn at random: own with `own_percent`, the
// opponent with `opponent_percent`, else empty.  Such boards reach patterns
// that games rarely show (full edges between empty corners, lone C-squares).
BrambleBoard RandomBoard(std::mt19937& rng, int own_percent, int opponent_percent) {
  BrambleBoard board{};
  for (int y = 1; y <= 8; ++y) {
    for (int x = 1; x <= 8; ++x) {
      const int r = static_cast<int>(rng() % 100);
      board.cells[BrambleIndex(x, y)] = r < own_percent                      ? 1
                                        : r < own_percent + opponent_percent ? -1
                                                                             : 0;
    }
  }
  return board;
}

// A list of some squares, occupied ones included, in random order.
CandidateList RandomList(std::mt19937& rng) {
  CandidateList list{};
  for (int x = 1; x <= 8; ++x) {
    for (int y = 1; y <= 8; ++y) {
      if (rng() % 3 != 0 && list.count < kCandidateCapacity) list.entries[list.count++] = {x, y};
    }
  }
  std::shuffle(list.entries, list.entries + list.count, rng);
  return list;
}

std::string Describe(const BrambleBoard& board) {
  std::string text;
  for (int y = 1; y <= 8; ++y) {
    for (int x = 1; x <= 8; ++x) {
      const int c = board.cells[BrambleIndex(x, y)];
      text += c > 0 ? 'X' : c < 0 ? 'O' : '-';
    }
    text += y < 8 ? "/" : "";
  }
  return text;
}

// The corners fill their pairs of bits to the top: all four, alone and with
// their neighbours, and random sets.
TEST(BrambleBitboard, CountWithCornersAsTwoCounts) {
  std::mt19937_64 rng(11);
  std::vector<uint64_t> sets = {0, ~uint64_t{0}, kCornerSquares, 0xC3000000000000C3ull};
  for (int n = 0; n < 20000; ++n) sets.push_back(rng() & rng());
  for (uint64_t bits : sets) {
    ASSERT_EQ(CountWithCorners(bits), CountBits(bits) + CountBits(bits & kCornerSquares)) << bits;
  }
}

TEST(BrambleBitboard, FlanksAndFlipsAsTheMailboxRoutines) {
  std::mt19937 rng(5);
  for (int n = 0; n < 3000; ++n) {
    const int own = static_cast<int>(rng() % 60);
    const BrambleBoard board = RandomBoard(rng, own, static_cast<int>(rng() % (100 - own)));
    const BitPosition p = ToBitPosition(&board);
    for (int colour : {1, -1}) {
      const uint64_t mover = colour == 1 ? p.own : p.opponent;
      const uint64_t other = colour == 1 ? p.opponent : p.own;
      const uint64_t flanks = FlankingSquares(mover, other);
      const uint64_t moves = LegalMoves(mover, other);
      // On x86-64 FlankingSquares, LegalMovesOfBoth, LegalMovesOfTwo,
      // MobilityBalance and FlippedBy are SSE2 forms; the other targets
      // build the portable ones.
      ASSERT_EQ(FlankingSquaresPortable(mover, other), flanks) << Describe(board);
      const BothMoves both = LegalMovesOfBoth(mover, other);
      ASSERT_EQ(both.mover, LegalMoves(mover, other)) << Describe(board);
      ASSERT_EQ(both.other, LegalMoves(other, mover)) << Describe(board);
      ASSERT_EQ(MobilityBalance(mover, other),
                CountWithCorners(moves) - CountWithCorners(LegalMoves(other, mover)))
          << Describe(board);
      // Two positions at once: this one and another, the other side to move
      // with the flanking squares made the mover's.
      const BothMoves two = LegalMovesOfTwo(mover, other, other & ~flanks, mover | flanks);
      ASSERT_EQ(two.mover, moves) << Describe(board);
      ASSERT_EQ(two.other, LegalMoves(other & ~flanks, mover | flanks)) << Describe(board);
      for (int x = 1; x <= 8; ++x) {
        for (int y = 1; y <= 8; ++y) {
          const uint64_t bit = BitOf(BitSquare(x, y));
          const int can = CanFlip(&board, x, y, colour);
          ASSERT_EQ((flanks & bit) != 0, can == 1) << Describe(board) << " " << x << y;
          ASSERT_EQ((moves & bit) != 0, can == 1 && board.cells[BrambleIndex(x, y)] == 0);
          BrambleBoard played;
          const uint64_t flipped = FlippedBy(mover, other, BitSquare(x, y));
          ASSERT_EQ(FlippedByPortable(mover, other, BitSquare(x, y)), flipped)
              << Describe(board) << " " << x << y;
          ASSERT_EQ(PlayAndFlip(&board, &played, x, y, colour), flipped != 0 ? 1 : 0);
          if (!flipped) continue;
          const BitPosition after = ToBitPosition(&played);
          const uint64_t new_mover = mover | flipped | bit;
          const uint64_t new_other = other & ~(flipped | bit);
          EXPECT_EQ(after.own, colour == 1 ? new_mover : new_other) << Describe(board);
          EXPECT_EQ(after.opponent, colour == 1 ? new_other : new_mover) << Describe(board);
        }
      }
    }
  }
}

// On a board full but for one square, the tables count what the rays turn:
// every square, for random fillings with few, half and most discs the mover's.
TEST(BrambleBitboard, LastFlipCountAsTheRays) {
  std::mt19937_64 rng(11);
  for (int n = 0; n < 3000; ++n) {
    uint64_t mover = rng();
    if (n % 3 == 1) mover &= rng() & rng();
    if (n % 3 == 2) mover |= rng() | rng();
    for (int square = 0; square < 64; ++square) {
      const uint64_t own = mover & ~BitOf(square);
      const uint64_t other = ~own & ~BitOf(square);
      ASSERT_EQ(LastFlipCount(own, square), CountBits(FlippedBy(own, other, square)))
          << std::hex << own << " " << std::dec << square;
    }
  }
}

TEST(BrambleEvaluateBits, EqualsTheMailboxEvaluationOnRandomBoardsAndLists) {
  std::mt19937 rng(11);
  // Dense and sparse boards, and boards whose corners are mostly empty so
  // that the C-square rules come into play.
  for (int n = 0; n < 200000 * Scale(); ++n) {
    const int own = static_cast<int>(rng() % 70);
    BrambleBoard board = RandomBoard(rng, own, static_cast<int>(rng() % (100 - own)));
    if (n % 2) {
      for (int corner :
           {BrambleIndex(1, 1), BrambleIndex(8, 1), BrambleIndex(1, 8), BrambleIndex(8, 8)}) {
        board.cells[corner] = 0;
      }
    }
    const CandidateList list = n % 3 ? EmptySquares(board) : RandomList(rng);
    if (list.count == 0 && n % 3) continue;
    const BitPosition p = ToBitPosition(&board);
    ASSERT_EQ(BrambleEvaluateBits(p.own, p.opponent, SquaresOf(&list)),
              BrambleEvaluate(&board, &list))
        << Describe(board);
  }
}

// In games, and as OrderCandidates calls it: the root list that still holds
// the square just played.
TEST(BrambleEvaluateBits, EqualsTheMailboxEvaluationAlongGames) {
  for (const game::Position& position : test_support::RandomPlayablePositions(17, 400 * Scale())) {
    for (game::Colour bramble : {position.to_move, game::Opponent(position.to_move)}) {
      const BrambleBoard board = BoardFromPosition(position, bramble);
      const CandidateList list = EmptySquares(board);
      const BitPosition p = ToBitPosition(&board);
      ASSERT_EQ(BrambleEvaluateBits(p.own, p.opponent, SquaresOf(&list)),
                BrambleEvaluate(&board, &list))
          << Describe(board);
      for (int n = 0; n < list.count; ++n) {
        BrambleBoard child;
        if (!PlayAndFlip(&board, &child, list.entries[n].x, list.entries[n].y, 1)) continue;
        const BitPosition c = ToBitPosition(&child);
        ASSERT_EQ(BrambleEvaluateBits(c.own, c.opponent, SquaresOf(&list)),
                  BrambleEvaluate(&child, &list))
            << Describe(child);
      }
    }
  }
}

// Positions per number of empty squares: the plain solver grows about
// sixfold per square, so the larger counts get few.
int ExactCount(int empties) {
  constexpr int kCounts[15] = {150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 60, 20, 5, 1, 1};
  return kCounts[empties] * Scale();
}

TEST(SolveExactBalance, AgreesWithThePlainSolverInsideAndOutsideTheWindow) {
  std::mt19937 rng(23);
  int cut = 0;
  for (int empties = 0; empties <= 14; ++empties) {
    for (const game::Position& position :
         test_support::RandomPositionsWithEmpties(600 + empties, ExactCount(empties), empties)) {
      const game::Colour bramble = position.to_move;
      BrambleBoard board = BoardFromPosition(position, bramble);
      CandidateList list = EmptySquares(board);
      const int truth = BrambleExactSolve(&board, &list, 1, kBrambleNodeStart, 0);
      const BitPosition p = ToBitPosition(&board);
      ASSERT_EQ(SolveExactBalance(p.own, p.opponent, -65, 65), truth)
          << host::ToPositionString(position);
      // A null window somewhere near the value: the answer must fall on the
      // right side, and beyond the window it bounds the value.
      const int alpha = truth + static_cast<int>(rng() % 9) - 4;
      const int v = SolveExactBalance(p.own, p.opponent, alpha, alpha + 1);
      if (truth <= alpha) {
        EXPECT_LE(v, alpha);
        EXPECT_GE(v, truth);
        cut += v != truth;
      } else {
        EXPECT_GE(v, alpha + 1);
        EXPECT_LE(v, truth);
      }
    }
  }
  EXPECT_GT(cut, 0);
}

// Positions of 15 to 17 empty squares, where the exact search runs once the
// exact read-ahead is raised, on which the plain solver still finishes in a
// moment: the side to move ('X') or the other has few discs, so the games
// are short.  Each string lists a1, b1, ..., h8, '.' empty.
constexpr const char* kManyEmpties[] = {
    "..XXXXX.XXXXX...XXXXXX..XXXXXXOXXXXXXX..XXXXXXOX.XXXXXXX.XXX..X.",  // 15 empty
    "X.X.XX...XX.X...X.OXOX..XXXXXX..XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX.",  // 15
    ".OOOOO..OOOOOOO..OOOOOOO..OOOOOOOOOOOOOOX.OOOOOOO....OOO....XOOO",  // 16
    ".X..XXXXX.XXXXXX.XXXXXXX.XXXXXXX.X.XXXXXXXXXXXX..XOOXXX..X.X...X",  // 16
    ".X.O...X.X.X.XXXXXXO.XXX.X.XXXXXXOXXXXXX.X.XXXXXXOXXXXXX.O.O.XX.",  // 17
    // From a random game, both sides with many discs.
    "XXOOO..O.XOOOOO.OOOXOOXXOOOXOX.OXOOOXXO.XXOX.X..XXOXXX...X.XXX..",  // 15
};

game::Position PositionFromText(const char* text) {
  const bramble_test::Picture rows = {text,      text + 8,  text + 16, text + 24,
                                      text + 32, text + 40, text + 48, text + 56};
  return bramble_test::PositionFromPicture(rows);
}

TEST(SolveExactBalance, AgreesWithThePlainSolverFrom15To17Empties) {
  for (const char* text : kManyEmpties) {
    const game::Position position = PositionFromText(text);
    BrambleBoard board = BoardFromPosition(position, game::Colour::Black);
    CandidateList list = EmptySquares(board);
    const int truth = BrambleExactSolve(&board, &list, 1, kBrambleNodeStart, 0);
    const BitPosition p = ToBitPosition(&board);
    EXPECT_EQ(SolveExactBalance(p.own, p.opponent, -65, 65), truth) << text;
    // Null windows just below, at and just above the value.
    for (int alpha : {truth - 1, truth, truth + 1}) {
      const int v = SolveExactBalance(p.own, p.opponent, alpha, alpha + 1);
      if (truth <= alpha) {
        EXPECT_TRUE(v <= alpha && v >= truth) << text << " alpha " << alpha;
      } else {
        EXPECT_TRUE(v >= alpha + 1 && v <= truth) << text << " alpha " << alpha;
      }
    }
  }
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

// FFO endgame position #40 (20 empty squares, 'X' to move): the published
// final balance of each move, confirmed with two null windows each.  Every
// game line ends on a full board, so counting empty squares for the winner
// or for nobody gives the same.  Left out under the sanitizers, where it
// takes too long.
TEST(SolveExactBalance, ScoresEachMoveOfFfoPosition40AsPublished) {
  if (kSanitized) GTEST_SKIP() << "too slow under the sanitizers";
  const game::Position position =
      PositionFromText("O..OOOOX.OOOOOOXOOXXOOOXOOXOOOXXOOOOOOXX...OOOOX....O..X........");
  const BrambleBoard board = BoardFromPosition(position, game::Colour::Black);
  const BitPosition p = ToBitPosition(&board);
  EXPECT_EQ(SolveExactBalance(p.own, p.opponent, -65, 65), 38);
  const struct {
    const char* move;
    int score;
  } published[] = {{"a2", 38}, {"c7", 36}, {"d8", 34}, {"c1", 30}, {"b1", 30},
                   {"g7", 28}, {"d7", 28}, {"c6", 28}, {"f7", 26}, {"a6", 24}};
  for (const auto& m : published) {
    const int square = BitSquare(m.move[0] - 'a' + 1, m.move[1] - '0');
    const uint64_t flipped = FlippedBy(p.own, p.opponent, square);
    ASSERT_NE(flipped, 0u) << m.move;
    const uint64_t mover = p.opponent & ~flipped;
    const uint64_t other = p.own | flipped | BitOf(square);
    // The reply's balance is minus ours: above -score - 1, at most -score.
    EXPECT_GE(SolveExactBalance(mover, other, -m.score - 1, -m.score), -m.score) << m.move;
    EXPECT_LE(SolveExactBalance(mover, other, -m.score, -m.score + 1), -m.score) << m.move;
  }
}

// One answer of a think routine: the square, the remark and the generator's
// next draw, which tells whether both drew as often.
struct Answer {
  int32_t x, y;
  std::string remark;
  int next_draw;
  bool operator==(const Answer&) const = default;
};

using ThinkFunction = const char* (*)(int32_t, const uint8_t*, int32_t, int32_t, int32_t*,
                                      int32_t*);

Answer AnswerOf(ThinkFunction think, const game::Position& position, uint32_t seed) {
  const std::array<uint8_t, 64> zug = bramble_test::ZugBoardOf(position);
  SeedRandom(seed);
  Answer answer{-1, -1, "", 0};
  answer.remark = think(0, zug.data(), 2, 1, &answer.x, &answer.y);
  answer.next_draw = DrawRandom();
  return answer;
}

void ExpectSameAnswers(const std::vector<game::Position>& positions, const std::string& what) {
  uint32_t seed = 1;
  for (const game::Position& position : positions) {
    ++seed;
    const Answer fast = AnswerOf(BrambleThink, position, seed);
    const Answer plain = AnswerOf(BrambleThinkPlain, position, seed);
    EXPECT_TRUE(fast == plain) << what << " " << host::ToPositionString(position) << ": fast "
                               << fast.x << "," << fast.y << " plain " << plain.x << "," << plain.y;
  }
}

TEST(BrambleThink, AnswersAsThePlainSearchesInExactMode) {
  const SettingsGuard settings(5, 14, 14);
  for (int empties = 2; empties <= 14; ++empties) {
    ExpectSameAnswers(
        test_support::RandomPositionsWithEmpties(700 + empties, ExactCount(empties), empties),
        "exact " + std::to_string(empties));
  }
}

TEST(BrambleThink, AnswersAsThePlainSearchesInExactModeFrom15To17Empties) {
  const SettingsGuard settings(5, 24, 24);
  std::vector<game::Position> positions;
  for (const char* text : kManyEmpties) positions.push_back(PositionFromText(text));
  ExpectSameAnswers(positions, "exact, many empty squares");
}

// Midgame mode draws at every tie; equal draws show equal values.  Win/loss
// mode runs the plain search in both.
TEST(BrambleThink, AnswersAsThePlainSearchesInMidgameAndWinLossModes) {
  const struct {
    int depth, exact, win;
    int min_empties, max_empties, per_count;
  } cases[] = {
      {1, 0, 0, 10, 60, 3}, {2, 0, 0, 10, 60, 3},   {3, 4, 8, 10, 60, 2},
      {4, 6, 6, 10, 58, 1}, {5, 13, 13, 14, 58, 1}, {2, 6, 11, 7, 11, 10},
  };
  for (const auto& c : cases) {
    const SettingsGuard settings(c.depth, c.exact, c.win);
    for (int empties = c.min_empties; empties <= c.max_empties; ++empties) {
      ExpectSameAnswers(
          test_support::RandomPositionsWithEmpties(900 + empties, c.per_count * Scale(), empties),
          "depth " + std::to_string(c.depth) + " empties " + std::to_string(empties));
    }
  }
}

}  // namespace
