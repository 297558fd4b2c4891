/*
 * Checks Kite's search replies against answers worked out independently. Solve and Reference are
 * slow minimaxes over the host's bitboards, with no cutoffs. Their best move is turned into reply
 * text and compared with what KiteThink returns for the same position string. CopyingSearch
 * instead works on Kite's own board and empty list, so that a direct call of EndgameSolve or
 * MidgameSearch can be compared value for value, early returns included. The remaining tests use
 * hand-drawn boards for ties, finished games, unsearched answers and score printing.
 */
#include "kite/kite_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "encoding/shift_jis.h"
#include "game/game_board.h"
#include "host/plugins/rvs_codec.h"
#include "kite/kite_evaluation.h"
#include "kite/kite_search_reference.h"
#include "kite/kite_think.h"
#include "rvs/rvs_protocol.h"
#include "tests/kite/kite_boards.h"
#include "tests/support/random_games.h"

namespace {

using game::Position;

// Kite's reply as UTF-8 text.
std::string Think(const std::string& position_string) {
  // The reply arrives in CP932 bytes, while the expected texts here are UTF-8, so remarks such as
  // "ポン!" match only after the conversion.
  return encoding::Cp932ToUtf8(KiteThink(position_string.c_str()));
}

std::string Think(const RvsBoard& board, char side) {
  return Think(kite_test::ToPositionString(board, side));
}

int Empties(const Position& p) { return 64 - game::CountDiscs(p.black | p.white); }

// Squares in Kite's root order: column-major, A1, A2, ..., H8.
std::vector<int> ColumnMajor(uint64_t mask) {
  std::vector<int> squares;
  // The column loop must be the outer one: ties go to the first square met, and A2 has to come
  // before B1.
  for (int column = 0; column < 8; ++column) {
    for (int row = 0; row < 8; ++row) {
      const int square = game::SquareIndex(column, row);
      if (mask & game::SquareBit(square)) squares.push_back(square);
    }
  }
  return squares;
}

std::string SquareText(int square) {
  std::string name = game::SquareName(square);
  // Replies name columns in capitals, so "c6" from the host becomes "C6".
  name[0] = static_cast<char>(name[0] - 'a' + 'A');
  return name;
}

// Exact final disc difference for the side to move, by plain minimax over the
// host's bitboards.
int Solve(const Position& p) {
  const uint64_t moves = game::LegalMoves(p);
  if (!moves) {
    Position passed = p;
    game::Pass(passed);
    // Neither side can move, so the game is over. The count is taken from p, not from passed, to
    // keep the sign of the side that was to move. Squares left empty are credited to nobody.
    if (!game::LegalMoves(passed)) return game::CountDiscs(p.Own()) - game::CountDiscs(p.Other());
    return -Solve(passed);
  }
  // One below the lowest possible difference of -64, so even a total loss replaces it.
  int best = -65;
  for (int square : game::Squares(moves)) {
    Position child = p;
    game::Play(child, square);
    best = std::max(best, -Solve(child));
  }
  return best;
}

// Plain minimax of `depth` further plies with Kite's evaluation at the leaves,
// from the side of `root`; a pass takes a ply, and a game that ends inside
// the search scores +-9999 or 0.
int Reference(const Position& p, game::Colour root, int depth, bool passed) {
  const uint64_t root_discs = root == game::Colour::Black ? p.black : p.white;
  const uint64_t other_discs = root == game::Colour::Black ? p.white : p.black;
  // The depth test comes before the search for moves, so a game that is already over at a leaf
  // gets its evaluation, not +-9999.
  if (depth == 0) {
    RvsBoard board;
    ResetBoard(&board);
    for (int square = 0; square < 64; ++square) {
      const int index = RvsSquareIndex(square % 8 + 1, square / 8 + 1);
      if (root_discs & game::SquareBit(square)) board.cells[index] = 1;
      if (other_discs & game::SquareBit(square)) board.cells[index] = -1;
    }
    return EvaluatePosition(&board);
  }
  // Values stay on the root side's scale throughout, since its discs are always colour 1 at the
  // leaves. The two sides therefore take maximum and minimum instead of negating the child's
  // value.
  const bool maximising = p.to_move == root;
  const uint64_t moves = game::LegalMoves(p);
  if (!moves) {
    if (passed) {
      const int difference = game::CountDiscs(root_discs) - game::CountDiscs(other_discs);
      return difference > 0 ? 9999 : difference < 0 ? -9999 : 0;
    }
    Position after = p;
    game::Pass(after);
    // The pass costs one ply: with depth 1 the position after it is evaluated at once, and the
    // other side's move is not tried.
    return Reference(after, root, depth - 1, true);
  }
  // These starting values also clamp: if all children score below -10000, a maximising node still
  // returns -10000.
  int best = maximising ? -10000 : 10000;
  for (int square : game::Squares(moves)) {
    Position child = p;
    game::Play(child, square);
    const int value = Reference(child, root, depth - 1, false);
    best = maximising ? std::max(best, value) : std::min(best, value);
  }
  return best;
}

// The reply that a full-width search of the given depth below the root move
// gives: the first best move in column-major order.
std::string ReferenceReply(const Position& p, int depth) {
  // Needs a position with a legal move, otherwise chosen stays -1 and names no square. The test on
  // chosen accepts the first move whatever its score, and the strict comparison then leaves equal
  // scores with the earlier square.
  int best = 0;
  int chosen = -1;
  for (int square : ColumnMajor(game::LegalMoves(p))) {
    Position child = p;
    game::Play(child, square);
    const int value = Reference(child, p.to_move, depth, false);
    if (chosen == -1 || value > best) {
      best = value;
      chosen = square;
    }
  }
  return encoding::Cp932ToUtf8(
      FormatMoveReply(chosen % 8 + 1, chosen / 8 + 1, kKiteSearchedRemark, KiteReplyScore(best)));
}

// Matches the six decimals of a printed score; it fits endgame results, which are whole discs: 12
// gives "12.000000".
std::string WholeScore(int discs) { return std::to_string(discs) + ".000000"; }

// Starts at two empty squares because a single one is answered without a search. The expected move
// is the first best one in column-major order, with its exact disc difference as the score.
TEST(EndgameSolve, AgreesWithBruteForceMinimax) {
  int ties = 0;
  int passes = 0;
  for (int empties = 2; empties <= 10; ++empties) {
    for (const Position& p : test_support::RandomPositionsWithEmpties(100 + empties, 5, empties)) {
      const std::string text = host::ToPositionString(p);
      const uint64_t moves = game::LegalMoves(p);
      std::string expected;
      if (!moves) {
        expected = "?0|ポン!|-9999.000000";
        ++passes;
      } else {
        int best = -65;
        int chosen = -1;
        int tied = 0;
        for (int square : ColumnMajor(moves)) {
          Position child = p;
          // The opponent is to move in child, so its result is negated to give the mover's view.
          game::Play(child, square);
          const int value = -Solve(child);
          if (value > best) {
            best = value;
            chosen = square;
            // A better move makes earlier ties irrelevant; only a tie for the final best counts.
            tied = 0;
          } else if (value == best) {
            tied = 1;
          }
        }
        ties += tied;
        expected = SquareText(chosen) + "|ポン!|" + WholeScore(best);
      }
      EXPECT_EQ(Think(text), expected) << text;
      // The same position told with the colours the other way round.
      EXPECT_EQ(Think(host::ToPositionString(p, false)), expected) << text;
    }
  }
  EXPECT_GT(ties, 0);  // some positions exercised the tie-break
}

// The searches as their move order is defined: each child gets a copy of the
// list with the played square's slot taken by the last entry, and a node
// returns the first child value that reaches its parent's bound.
int CopyingSearch(const RvsBoard& board, const EmptyList& list, int8_t colour, int bound, int depth,
                  bool passed, bool endgame) {
  const int m = list.count;
  if (!endgame && depth == 0) return EvaluatePosition(&board);
  RvsBoard child;
  // With one square left there is no recursion: colour tries it, then the other side, and if
  // neither can play the board is counted as it stands.
  if (endgame && m == 1) {
    if (PlayMove(&board, &child, list.squares[0], colour)) return DiscDifference(&child);
    if (PlayMove(&board, &child, list.squares[0], -colour)) return DiscDifference(&child);
    return DiscDifference(&board);
  }
  const int worst = endgame ? 64 : 10000;
  int best = colour == 1 ? -worst : worst;
  bool legal = false;
  for (int j = 0; j < m; ++j) {
    if (!PlayMove(&board, &child, list.squares[j], colour)) continue;
    legal = true;
    EmptyList child_list = list;
    child_list.count = m - 1;
    // Playing slot 1 of {a, b, c, d} leaves {a, d, c}. For the last slot the assignment changes
    // nothing and the smaller count drops it.
    child_list.squares[j] = list.squares[m - 1];
    // The child's bound is this node's best so far, so the child may stop once its value can no
    // longer improve on it. Depth also falls in the endgame, even below zero, but is not read
    // there.
    const int v = CopyingSearch(child, child_list, static_cast<int8_t>(-colour), best, depth - 1,
                                false, endgame);
    if (colour == 1 && v > best) {
      best = v;
      // The bound is tested only after a strict improvement, so a value that merely equals the
      // starting best does not end the loop.
      if (v >= bound) return v;
    }
    if (colour == -1 && v < best) {
      best = v;
      if (v <= bound) return v;
    }
  }
  if (legal) return best;
  if (!passed) {
    // No square was used, so the whole list goes on. best still holds its starting value and
    // serves as the other side's bound.
    return CopyingSearch(board, list, static_cast<int8_t>(-colour), best, depth - 1, true, endgame);
  }
  const int difference = DiscDifference(&board);
  if (endgame) return difference;
  return difference > 0 ? 9999 : difference < 0 ? -9999 : 0;
}

TEST(Searches, StopAtTheBoundInListOrderAndGiveTheListBack) {
  std::mt19937 rng(9);
  for (int empties : {3, 6, 9, 14, 22}) {
    for (const Position& p : test_support::RandomPositionsWithEmpties(300 + empties, 8, empties)) {
      const RvsBoard board = kite_test::FromSideToMove(p);
      EmptyList list;
      BuildEmptyList(&board, &list);
      // Shuffle the list: below the root it is in no particular order.
      std::shuffle(list.squares, list.squares + list.count, rng);
      const EmptyList before = list;
      // Both colours search with the same list, so the second run relies on the first having put
      // it back; the checks below are fatal for that reason.
      for (int8_t colour : {int8_t{1}, int8_t{-1}}) {
        const bool endgame = empties <= 10;
        // Bounds run from -20 to 20 discs or from -1000 to 1000 points, narrow enough for cutoffs
        // to occur.
        const int bound =
            endgame ? static_cast<int>(rng() % 41) - 20 : static_cast<int>(rng() % 2001) - 1000;
        const int expected = CopyingSearch(board, before, colour, bound, 2, false, endgame);
        const int got = endgame ? EndgameSolve(&board, &list, colour, bound, 0)
                                : MidgameSearch(&board, &list, colour, bound, 2, 0);
        EXPECT_EQ(got, expected) << kite_test::ToPositionString(board, '*') << " " << bound;
        ASSERT_EQ(list.count, before.count);
        for (int i = 0; i < list.count; ++i) ASSERT_EQ(list.squares[i], before.squares[i]);
      }
    }
  }
}

TEST(SearchRoot, EqualScoresGoToTheEarlierSquareInColumnMajorOrder) {
  // Symmetric about the A1-H8 diagonal: A2 and B1 are mirror moves.
  const RvsBoard board = kite_test::Picture({"--*0*00*", "-0****00", "**0**00*", "0**0*0**",
                                             "****000*", "0*0000*0", "000*0*00", "*0***000"});
  RvsBoard after;
  // The three empty squares are A1, A2 and B1. A1 comes first in the order but is illegal, so the
  // tie lies between A2 and B1; a row-by-row order would answer B1.
  ASSERT_EQ(PlayMove(&board, &after, kite_test::Square("A2"), 1), 1);
  ASSERT_EQ(PlayMove(&board, &after, kite_test::Square("B1"), 1), 1);
  ASSERT_EQ(PlayMove(&board, &after, kite_test::Square("A1"), 1), 0);
  EXPECT_EQ(Think(board, '*').substr(0, 3), "A2|");
}

TEST(MidgameSearch, MatchesFullWidthMinimaxAtTheScheduledDepth) {
  // Depth counts the plies below the root move, so 3 means four plies in all. The rows at 28 and
  // 29 empty squares sit on either side of the change to two plies.
  struct Stage {
    int empties;
    int depth;
    int other_depth;
  } stages[] = {{11, 3, 1}, {20, 3, 1}, {28, 3, 1}, {29, 1, 3}, {45, 1, 3}};
  int told_apart = 0;
  for (const Stage& stage : stages) {
    for (const Position& p :
         test_support::RandomPositionsWithEmpties(200 + stage.empties, 3, stage.empties)) {
      if (!game::LegalMoves(p)) continue;
      const std::string text = host::ToPositionString(p);
      const std::string expected = ReferenceReply(p, stage.depth);
      EXPECT_EQ(Think(text), expected) << text;
      EXPECT_EQ(Think(host::ToPositionString(p, false)), expected) << text;
      if (ReferenceReply(p, stage.other_depth) != expected) ++told_apart;
    }
  }
  EXPECT_GT(told_apart, 0);  // the positions tell the two depths apart
}

TEST(MidgameSearch, PassesUseUpDepth) {
  // Positions where some move of Kite leaves the opponent without a reply.
  int found = 0;
  for (uint32_t seed = 1; found < 6 && seed < 20; ++seed) {
    // The count runs from 12 to 25 empty squares over these seeds, all searched to four plies,
    // which is why depth 3 is right for each position.
    for (const Position& p : test_support::RandomPositionsWithEmpties(seed, 400, 12 + seed % 14)) {
      bool forces_pass = false;
      for (int square : game::Squares(game::LegalMoves(p))) {
        Position child = p;
        game::Play(child, square);
        // A finished game is excluded because it is scored by its result; here play must go on
        // after the pass.
        if (!game::LegalMoves(child) && !game::GameOver(child)) forces_pass = true;
      }
      if (!forces_pass) continue;
      if (found == 6) break;
      ++found;
      const std::string text = host::ToPositionString(p);
      EXPECT_EQ(Think(text), ReferenceReply(p, 3)) << text;
    }
  }
  EXPECT_GE(found, 3);
}

TEST(MidgameSearch, GameOverInsideTheSearchScores9999) {
  struct Case {
    const char* name;
    std::array<const char*, 8> rows;
    const char* reply;
  } cases[] = {
      // Every move of colour 1 takes the last disc of colour -1.
      {"win",
       {"********", "********", "********", "********", "***0****", "--------", "--------",
        "--------"},
       "C6|ポン!|99.989998"},
      // Every move of colour 1 can be answered by taking all of its discs.
      {"loss",
       {"00000000", "00000000", "00000000", "000*0000", "00000000", "--------", "--------",
        "--------"},
       "B6|ポン!|-99.989998"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Think(kite_test::Picture(c.rows), '*'), c.reply) << c.name;
  }
}

TEST(KiteThink, AnswersThatAreNotSearched) {
  const RvsBoard full = kite_test::Picture({"********", "********", "********", "********",
                                            "********", "********", "********", "******0*"});
  RvsBoard one_empty = full;
  kite_test::Put(one_empty, "H8", kEmpty);  // colour 1 can play there, colour -1 cannot
  RvsBoard no_move_midgame = kite_test::StartBoard();
  kite_test::Put(no_move_midgame, "D4", 1);
  kite_test::Put(no_move_midgame, "E5", 1);
  RvsBoard no_move_endgame = full;
  // The only disc of colour -1, G8, lies on the bottom edge between the occupied F8 and H8, so no
  // line through it can be closed and colour 1 has no move.
  for (const char* square : {"A1", "C3", "E5", "G7", "H1"}) {
    kite_test::Put(no_move_endgame, square, kEmpty);
  }

  // Without a move the score is the search's starting worst: -10000 prints as -100 in the midgame,
  // while the endgame's -1000000 would be -10000 and is clamped to -9999.
  struct Case {
    const char* name;
    std::string position_string;
    const char* reply;
  } cases[] = {
      {"one empty square", kite_test::ToPositionString(one_empty, '*'), "H8|The end!!|0.000000"},
      {"one empty square, no legal move there", kite_test::ToPositionString(one_empty, '0'),
       "H8|The end!!|0.000000"},
      {"no legal move, 60 empty squares", kite_test::ToPositionString(no_move_midgame, '*'),
       "?0|ポン!|-100.000000"},
      {"no legal move, 5 empty squares", kite_test::ToPositionString(no_move_endgame, '*'),
       "?0|ポン!|-9999.000000"},
      {"full board", kite_test::ToPositionString(full, '*'), "?0|ポン!|-9999.000000"},
      {"rejected PositionString", "*-" + std::string(64, '-'), "@0||0.000000"},
      {"too short", "*|" + std::string(63, '-'), "@0||0.000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(Think(c.position_string), c.reply) << c.name;
  EXPECT_STREQ(KiteThink(nullptr), "@0||0.000000");
}

TEST(KiteReplyScore, RoundsThroughSinglePrecision) {
  struct Case {
    int score;
    const char* printed;
  } cases[] = {
      {123, "1.230000"},   {9999, "99.989998"},        {-9999, "-99.989998"},
      {1200, "12.000000"}, {-200, "-2.000000"},        {-10000, "-100.000000"},
      {0, "0.000000"},     {-1000000, "-9999.000000"},  // endgame without a move, clamped
  };
  for (const Case& c : cases) {
    // Column 1, row 1 and an empty remark fix the front of the reply as "A1||", leaving only the
    // printed score to vary. 9999 shows 99.989998 because single precision has no exact 99.99.
    const std::string reply = FormatMoveReply(1, 1, "", KiteReplyScore(c.score));
    EXPECT_EQ(reply, std::string("A1||") + c.printed) << c.score;
  }
}

TEST(SearchRoot, RemarksAndTheRowLeftAloneWithoutAMove) {
  EXPECT_EQ(encoding::Cp932ToUtf8(kKiteSearchedRemark), "ポン!");
  EXPECT_EQ(encoding::Cp932ToUtf8(kKiteLastSquareRemark), "The end!!");
  EXPECT_EQ(encoding::Cp932ToUtf8(kKiteName), "ムーノ");

  RvsBoard stuck;
  ResetBoard(&stuck);
  kite_test::Put(stuck, "D4", 1);
  // Distinct starting values show which outputs are written: column becomes -1 and score the
  // midgame's worst, while row keeps its 77.
  int column = 5;
  int row = 77;
  int score = 3;
  EXPECT_EQ(SearchRoot(&stuck, 1, &column, &row, &score), kKiteSearchedRemark);
  EXPECT_EQ(column, -1);
  EXPECT_EQ(row, 77);
  EXPECT_EQ(score, -10000);
}

}  // namespace
