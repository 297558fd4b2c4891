#include "bramble/bramble_think.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "bramble/bramble_remarks.h"
#include "encoding/shift_jis.h"
#include "host/plugins/rvs_codec.h"
#include "rng/draw_random.h"
#include "tests/bramble/bramble_reference.h"
#include "tests/bramble/bramble_test_boards.h"
#include "tests/bramble/bramble_test_settings.h"
#include "tests/support/random_games.h"

namespace {

using bramble_test::SettingsGuard;

const char kWinning[] = "勝勢だ(^_^)";
const char kEven[] = "互角だよ";
const char kLosing[] = "敗勢です(~o~;)";
const char kOnlySquare[] = "ここしかおけないね";

struct Answer {
  int x;
  int y;
  std::string remark;  // UTF-8
  const char* address;
};

// Asks BrambleThink about `p` for its side to move; the out-parameters start
// at (-7, -9) so that an answer without a move is visible.
Answer Think(const game::Position& p, int32_t own_code = 1, int32_t other_code = 2) {
  const auto zug =
      bramble_test::ZugBoardOf(p, static_cast<uint8_t>(own_code), static_cast<uint8_t>(other_code));
  Answer answer{-7, -9, "", nullptr};
  answer.address = BrambleThink(0, zug.data(), other_code, own_code, &answer.x, &answer.y);
  answer.remark = encoding::Cp932ToUtf8(answer.address);
  return answer;
}

int SquareOf(const Answer& answer) { return game::SquareIndex(answer.x, answer.y); }

// Whether the generator still stands where SeedRandom(seed) put it.
bool NoDrawSince(uint32_t seed) {
  const int next = DrawRandom();
  SeedRandom(seed);
  return DrawRandom() == next;
}

TEST(BrambleRemarks, AreTheEightTextsInShiftJis) {
  const char* expected[kRemarkCount] = {kWinning,   "優勢です...", "有利です", kEven,
                                        "不利です", "劣勢です...", kLosing,    kOnlySquare};
  for (int i = 0; i < kRemarkCount; ++i) {
    EXPECT_EQ(encoding::Cp932ToUtf8(BrambleRemarks[i]), expected[i]) << i;
  }
}

TEST(BrambleRemarks, FollowTheScoreBands) {
  const struct {
    int best;
    BrambleRemark remark;
  } midgame[] = {
      {-30000, kRemarkLosing},      {-9999, kRemarkLosing},      {-101, kRemarkLosing},
      {-100, kRemarkClearlyBehind}, {-51, kRemarkClearlyBehind}, {-50, kRemarkBehind},
      {-21, kRemarkBehind},         {-20, kRemarkEven},          {20, kRemarkEven},
      {21, kRemarkAhead},           {50, kRemarkAhead},          {51, kRemarkClearlyAhead},
      {200, kRemarkClearlyAhead},   {201, kRemarkWinning},       {9999, kRemarkWinning},
  };
  for (const auto& c : midgame) EXPECT_EQ(MidgameRemark(c.best), c.remark) << c.best;
  EXPECT_EQ(EndgameRemark(-30000), kRemarkLosing);
  EXPECT_EQ(EndgameRemark(-1), kRemarkLosing);
  EXPECT_EQ(EndgameRemark(0), kRemarkEven);
  EXPECT_EQ(EndgameRemark(1), kRemarkWinning);
}

TEST(SelectionSortCandidates, PutsTheBestFirstAndKeepsTheLowestIndexOnATie) {
  const struct {
    const char* name;
    std::vector<int> scores;  // of the entries a1, a2, ... in that order
    std::vector<int> order;   // original entries after the sort
  } cases[] = {
      // Bringing 7 to the front moves the first 5 behind the second.
      {"5, 5, 7", {5, 5, 7}, {2, 1, 0}},
      {"illegal entries go behind", {-10000, 5, -10000, 5, 7}, {4, 1, 3, 2, 0}},
      {"all equal", {3, 3, 3, 3}, {0, 1, 2, 3}},
      {"negative scores", {-10000, -40, -10000, -3}, {3, 1, 2, 0}},
  };
  for (const auto& c : cases) {
    CandidateList list{};
    std::vector<int> scores = c.scores;
    for (size_t i = 0; i < scores.size(); ++i)
      list.entries[list.count++] = {1, static_cast<int>(i) + 1};
    SelectionSortCandidates(&list, scores.data());
    for (size_t i = 0; i < c.order.size(); ++i) {
      EXPECT_EQ(list.entries[i].y - 1, c.order[i]) << c.name << " place " << i;
      EXPECT_EQ(scores[i], c.scores[c.order[i]]) << c.name << " place " << i;
    }
  }
}

TEST(OrderCandidates, PutsTheFourEqualOpeningsFirstInListOrder) {
  const BrambleBoard board =
      bramble_test::BoardFromPosition(game::StartPosition(), game::Colour::Black);
  CandidateList list = bramble_test::EmptySquares(board);
  OrderCandidates(&board, &list);
  ASSERT_EQ(list.count, 60);
  const char* first[] = {"c4", "d3", "e6", "f5"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(bramble_test::SquareName(list.entries[i].x, list.entries[i].y), first[i]) << i;
  }
  // The 56 illegal squares follow, each once.
  bool seen[100] = {};
  for (int i = 0; i < list.count; ++i) {
    const int index = BrambleIndex(list.entries[i].x, list.entries[i].y);
    EXPECT_FALSE(seen[index]);
    seen[index] = true;
  }
}

TEST(OrderCandidates, LeavesTheListAloneWithOneLegalSquare) {
  // Bramble's only move is h8 (over g7 from f6), the last square of the list.
  const bramble_test::Picture picture = {"XXXX....", "........", "........", "........",
                                         "........", ".....X..", "......O.", "........"};
  const BrambleBoard board = bramble_test::BoardFromPicture(picture);
  const CandidateList before = bramble_test::EmptySquares(board);
  CandidateList list = before;
  OrderCandidates(&board, &list);
  EXPECT_EQ(std::memcmp(&list, &before, sizeof list), 0);

  // The root loop still finds it.
  const SettingsGuard settings(5, 13, 13);
  const Answer answer = Think(bramble_test::PositionFromPicture(picture));
  EXPECT_EQ(game::SquareName(SquareOf(answer)), "h8");
}

// Depth 1 from the start: all four moves score -3, c4 comes first and each
// later move replaces the held one when its draw is odd.
TEST(BrambleThink, SettlesEqualOpeningMovesByOneDrawEach) {
  const SettingsGuard settings(1, 13, 13);
  const struct {
    bool odd[3];
    const char* move;
    int x, y;
  } cases[] = {
      {{false, false, false}, "c4", 2, 3},  // like draws 0, 0, 0
      {{true, true, true}, "f5", 5, 4},     // like draws 1, 1, 1
      {{false, true, false}, "e6", 4, 5},   // like draws 2, 3, 4
  };
  for (const auto& c : cases) {
    // The first seed whose next three draws have the wanted parities.
    uint32_t seed = 1;
    int fourth = 0;
    for (;; ++seed) {
      SeedRandom(seed);
      bool match = true;
      for (bool odd : c.odd) match &= (DrawRandom() % 2 == 1) == odd;
      if (match) {
        fourth = DrawRandom();
        break;
      }
    }
    SeedRandom(seed);
    const Answer answer = Think(game::StartPosition());
    EXPECT_EQ(answer.x, c.x) << c.move;
    EXPECT_EQ(answer.y, c.y) << c.move;
    EXPECT_EQ(answer.remark, kEven) << c.move;
    EXPECT_EQ(DrawRandom(), fourth) << "exactly three draws for " << c.move;
  }
}

TEST(ChooseBrambleMode, PicksTheSearchAndItsDepthByTheEmptySquares) {
  const struct {
    int depth, exact, win;  // the settings
    int empties;
    BrambleMode mode;
    int searched_depth;
  } cases[] = {
      {5, 13, 13, 0, kBrambleExact, 0},
      {5, 13, 13, 13, kBrambleExact, 0},
      {5, 13, 13, 14, kBrambleMidgame, 7},
      {5, 13, 13, 16, kBrambleMidgame, 7},
      {5, 13, 13, 17, kBrambleMidgame, 6},
      {5, 13, 13, 20, kBrambleMidgame, 6},
      {5, 13, 13, 21, kBrambleMidgame, 5},
      {5, 13, 13, 60, kBrambleMidgame, 5},
      {3, 10, 16, 10, kBrambleExact, 0},
      {3, 10, 16, 11, kBrambleWinLoss, 0},
      {3, 10, 16, 16, kBrambleWinLoss, 0},
      {3, 10, 16, 17, kBrambleMidgame, 5},
      {3, 10, 16, 20, kBrambleMidgame, 4},
      {3, 10, 16, 24, kBrambleMidgame, 3},
      {4, 0, 0, 1, kBrambleMidgame, 6},
      // Settings from the registry are taken as they are.
      {0, 13, 13, 30, kBrambleMidgame, 0},
      {5, -1, 2147483647, 40, kBrambleWinLoss, 0},
      {5, -1, -2147483647 - 1, 40, kBrambleMidgame, 5},
      {2147483647, 13, 13, 14, kBrambleMidgame, -2147483647 - 1 + 1},
  };
  for (const auto& c : cases) {
    const SettingsGuard settings(c.depth, c.exact, c.win);
    int depth = -99;
    EXPECT_EQ(ChooseBrambleMode(c.empties, &depth), c.mode) << c.empties << " " << c.exact;
    if (c.mode == kBrambleMidgame) EXPECT_EQ(depth, c.searched_depth) << c.empties;
  }
}

// The raise near the endgame holds for the call only, and the search runs
// exactly as with the raised depth set by hand and no raise.
TEST(BrambleThink, RaisesTheDepthForTheCallOnly) {
  const struct {
    int empties;
    int depth;
  } cases[] = {{14, 7}, {17, 6}, {21, 5}};
  for (const auto& c : cases) {
    for (const game::Position& p :
         test_support::RandomPositionsWithEmpties(c.empties, 2, c.empties)) {
      if (game::LegalMoves(p) == 0) continue;
      Answer raised, by_hand;
      int draw_after_raised, draw_after_by_hand;
      {
        const SettingsGuard settings(5, 13, 13);
        SeedRandom(4321);
        raised = Think(p);
        draw_after_raised = DrawRandom();
        EXPECT_EQ(Depth, 5);
        EXPECT_EQ(AllSettingDepth, 13);
        EXPECT_EQ(AllSettingForWinDepth, 13);
      }
      {
        const SettingsGuard settings(c.depth, 0, 0);
        SeedRandom(4321);
        by_hand = Think(p);
        draw_after_by_hand = DrawRandom();
      }
      EXPECT_EQ(raised.x, by_hand.x) << c.empties;
      EXPECT_EQ(raised.y, by_hand.y) << c.empties;
      EXPECT_EQ(raised.remark, by_hand.remark) << c.empties;
      EXPECT_EQ(draw_after_raised, draw_after_by_hand) << c.empties;
      EXPECT_TRUE(game::LegalMoves(p) & game::SquareBit(SquareOf(raised)));
    }
  }
}

// Exact mode plays a move of the best final balance, draws no random number
// and remarks by the sign of the balance.
TEST(BrambleThink, SolvesTheEndgameExactly) {
  const SettingsGuard settings(5, 13, 13);
  int seen[3] = {};  // losses, draws, wins
  for (int empties = 2; empties <= 10; ++empties) {
    for (const game::Position& p :
         test_support::RandomPositionsWithEmpties(5000 + empties, 8, empties)) {
      if (game::LegalMoves(p) == 0) continue;
      const int best = bramble_test::PerfectBalance(p, p.to_move);
      SeedRandom(99);
      const Answer answer = Think(p);
      EXPECT_TRUE(NoDrawSince(99)) << "no draws";
      game::Position after = p;
      ASSERT_TRUE(game::Play(after, SquareOf(answer))) << host::ToPositionString(p);
      EXPECT_EQ(bramble_test::PerfectBalance(after, p.to_move), best) << host::ToPositionString(p);
      EXPECT_EQ(answer.remark, best > 0 ? kWinning : best < 0 ? kLosing : kEven);
      ++seen[(best > 0) - (best < 0) + 1];
    }
  }
  EXPECT_GT(seen[0], 0);
  EXPECT_GT(seen[1], 0);
  EXPECT_GT(seen[2], 0);
}

// Win/loss mode: the remark and the move have the right sign, and once a
// move wins the rest of the root list is not tried, so the first winning move
// in the order stands even where a later one wins by more.
TEST(BrambleThink, StopsAtTheFirstWinInWinLossMode) {
  const SettingsGuard settings(5, 0, 13);
  int seen[3] = {};
  int later_wins_by_more = 0;
  for (int empties = 2; empties <= 10; ++empties) {
    for (const game::Position& p :
         test_support::RandomPositionsWithEmpties(6000 + empties, 8, empties)) {
      if (game::LegalMoves(p) == 0) continue;
      const int best = bramble_test::PerfectBalance(p, p.to_move);
      const Answer answer = Think(p);
      game::Position after = p;
      ASSERT_TRUE(game::Play(after, SquareOf(answer))) << host::ToPositionString(p);
      const int chosen = bramble_test::PerfectBalance(after, p.to_move);
      EXPECT_EQ((chosen > 0) - (chosen < 0), (best > 0) - (best < 0)) << host::ToPositionString(p);
      EXPECT_EQ(answer.remark, best > 0 ? kWinning : best < 0 ? kLosing : kEven);
      ++seen[(best > 0) - (best < 0) + 1];
      if (best <= 0) continue;

      // The first legal move of the root order, and whether it wins.
      const BrambleBoard board = bramble_test::BoardFromPosition(p, p.to_move);
      CandidateList list = bramble_test::EmptySquares(board);
      OrderCandidates(&board, &list);
      int first = -1;
      for (int i = 0; i < list.count && first < 0; ++i) {
        const int square = game::SquareIndex(list.entries[i].x - 1, list.entries[i].y - 1);
        if (game::LegalMoves(p) & game::SquareBit(square)) first = square;
      }
      game::Position after_first = p;
      game::Play(after_first, first);
      const int first_value = bramble_test::PerfectBalance(after_first, p.to_move);
      if (first_value <= 0) continue;
      EXPECT_EQ(SquareOf(answer), first) << host::ToPositionString(p);
      later_wins_by_more += best > first_value;
    }
  }
  EXPECT_GT(seen[0], 0);
  EXPECT_GT(seen[2], 0);
  EXPECT_GT(later_wins_by_more, 0);
}

TEST(BrambleThink, AnswersTheLastEmptySquareWithoutTestingIt) {
  // h8 is the only empty square and Bramble cannot play it.
  const char* full_row = "XXXXXXXX";
  const game::Position p = bramble_test::PositionFromPicture(
      {full_row, full_row, full_row, full_row, full_row, full_row, full_row, "XXXXXXX."});
  ASSERT_EQ(game::LegalMoves(p), 0u);
  const Answer earlier = Think(game::StartPosition());
  const std::string earlier_text = earlier.address;
  const Answer answer = Think(p);
  EXPECT_EQ(answer.x, 7);
  EXPECT_EQ(answer.y, 7);
  EXPECT_EQ(answer.remark, kOnlySquare);
  // A fixed string: the previous remark's buffer is left as it was.
  EXPECT_NE(answer.address, earlier.address);
  EXPECT_EQ(earlier.address, earlier_text);
}

// Every remark but the last square's is copied into one buffer, which the
// next call overwrites.
TEST(BrambleThink, OverwritesOneRemarkBufferCallByCall) {
  const SettingsGuard settings(1, 13, 13);
  const Answer first = Think(game::StartPosition());
  EXPECT_EQ(first.remark, kEven);
  game::Position stuck;
  stuck.black = 0xFFFFFFFFull;
  stuck.white = game::SquareBit(63);
  const Answer second = Think(stuck);
  EXPECT_EQ(second.address, first.address);
  EXPECT_EQ(encoding::Cp932ToUtf8(first.address), kLosing);
}

TEST(BrambleThink, LeavesTheOutParametersAloneWithoutAMove) {
  const SettingsGuard settings(5, 13, 13);
  const char* full_row = "XXXXOOOO";
  const struct {
    const char* name;
    bramble_test::Picture picture;
  } cases[] = {
      {"full board",
       {full_row, full_row, full_row, full_row, full_row, full_row, full_row, full_row}},
      {"no legal move, midgame",
       {"OOOOOOOO", "OOOOOOOO", "OOOOOOOO", "OOOOOOOO", "........", "........", "........",
        ".......X"}},
      {"no legal move, endgame",
       {"XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXX..",
        "XXXXX..."}},
  };
  for (const auto& c : cases) {
    const game::Position p = bramble_test::PositionFromPicture(c.picture);
    ASSERT_EQ(game::LegalMoves(p), 0u) << c.name;
    SeedRandom(5);
    const Answer answer = Think(p);
    EXPECT_EQ(answer.x, -7) << c.name;
    EXPECT_EQ(answer.y, -9) << c.name;
    EXPECT_EQ(answer.remark, kLosing) << c.name;
    EXPECT_TRUE(NoDrawSince(5)) << c.name;
  }
}

TEST(BrambleThink, RefusesMoreThanSixtyEmptySquares) {
  const SettingsGuard settings(5, 13, 13);
  for (int discs : {0, 1, 3}) {
    uint8_t zug[64] = {};
    for (int k = 0; k < discs; ++k) zug[9 * k] = k % 2 ? 2 : 1;
    int32_t x = -7, y = -9;
    SeedRandom(5);
    const char* remark = BrambleThink(0, zug, 2, 1, &x, &y);
    EXPECT_EQ(encoding::Cp932ToUtf8(remark), kLosing) << discs;
    EXPECT_EQ(x, -7) << discs;
    EXPECT_EQ(y, -9) << discs;
    EXPECT_EQ(Depth, 5);
    EXPECT_TRUE(NoDrawSince(5)) << discs;
  }
}

TEST(BrambleThink, RefusesNullPointersWithoutWritingAnything) {
  const auto zug = bramble_test::ZugBoardOf(game::StartPosition());
  int32_t x = -7, y = -9;
  EXPECT_EQ(encoding::Cp932ToUtf8(BrambleThink(0, nullptr, 2, 1, &x, &y)), kLosing);
  EXPECT_EQ(encoding::Cp932ToUtf8(BrambleThink(0, zug.data(), 2, 1, nullptr, &y)), kLosing);
  EXPECT_EQ(encoding::Cp932ToUtf8(BrambleThink(0, zug.data(), 2, 1, &x, nullptr)), kLosing);
  EXPECT_EQ(encoding::Cp932ToUtf8(BrambleThink(0, zug.data(), 2, 1, nullptr, nullptr)), kLosing);
  EXPECT_EQ(x, -7);
  EXPECT_EQ(y, -9);
}

// Only the low byte of own_colour is compared with the cells, and any other
// non-zero cell is the opponent's: the same position gives the same answer.
TEST(BrambleThink, ReadsTheBoardByTheLowByteOfItsOwnCode) {
  const SettingsGuard settings(3, 6, 6);
  for (const game::Position& p : test_support::RandomPlayablePositions(7, 6)) {
    SeedRandom(11);
    const Answer plain = Think(p, 1, 2);
    for (const auto& codes :
         {std::pair{257, 2}, std::pair{1, 7}, std::pair{2, 1}, std::pair{-254, 255}}) {
      SeedRandom(11);
      const Answer coded = Think(p, codes.first, codes.second);
      EXPECT_EQ(coded.x, plain.x) << codes.first << " " << codes.second;
      EXPECT_EQ(coded.y, plain.y) << codes.first << " " << codes.second;
      EXPECT_EQ(coded.remark, plain.remark);
    }
  }
}

TEST(BrambleThink, PlaysLegalMovesThroughWholeGames) {
  const SettingsGuard settings(2, 8, 8);
  for (uint32_t seed : {1u, 2u}) {
    SeedRandom(seed);
    game::Position p = game::StartPosition();
    while (!game::GameOver(p)) {
      if (game::LegalMoves(p) == 0) {
        game::Pass(p);
        continue;
      }
      const Answer answer = Think(p, p.to_move == game::Colour::Black ? 1 : 2,
                                  p.to_move == game::Colour::Black ? 2 : 1);
      ASSERT_TRUE(game::Play(p, SquareOf(answer))) << host::ToPositionString(p);
    }
  }
}

}  // namespace
