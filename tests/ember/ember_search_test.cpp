// Ember's successor lists, search and think: list order, tie-breaks, depth,
// passes, game-end scores and the remark.
#include "ember/ember_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "ember/ember_bitboard_search.h"
#include "ember/ember_colours.h"
#include "ember/ember_instrumentation.h"
#include "ember/ember_move_scores.h"
#include "ember/ember_successors.h"
#include "ember/ember_think.h"
#include "host/plugins/rvs_codec.h"
#include "tests/ember/ember_boards.h"
#include "tests/support/random_games.h"

namespace {

using ember_test::Answer;
using ember_test::Board;
using ember_test::Cell;
using ember_test::Diagram;
using ember_test::FromPosition;
using ember_test::GameSquare;
using ember_test::SquareName;
using ember_test::Think;

std::string Remark(int score) { return "STATE(" + std::to_string(score) + ")"; }

// The codes of the host board: black 1, white 2.
uint8_t CodeToMove(const game::Position& p) { return p.to_move == game::Colour::Black ? 1 : 2; }

class EmberSearch : public testing::Test {
 protected:
  void SetUp() override { ResetEmberNodeCounters(); }
  // Every list is freed by the call that built it.
  void TearDown() override { EXPECT_EQ(EmberCounters.live, 0); }
};

TEST_F(EmberSearch, SuccessorListRunsFromTheLargestCellIndexDown) {
  const Board start = FromPosition(game::StartPosition());
  SuccessorNode* list = nullptr;
  ASSERT_EQ(BuildSuccessors(start.data(), 1, &list), 4);
  std::vector<std::string> squares;
  for (const SuccessorNode* node = list; node; node = node->next) {
    squares.push_back(SquareName(node->x, node->y));
    game::Position expected = game::StartPosition();
    ASSERT_TRUE(game::Play(expected, GameSquare(8 * node->x + node->y)));
    EXPECT_EQ(Board(std::to_array(node->board)), FromPosition(expected)) << squares.back();
  }
  EXPECT_EQ(squares, (std::vector<std::string>{"f5", "e6", "d3", "c4"}));
  FreeSuccessors(list);

  EXPECT_EQ(BuildSuccessors(Diagram({"1......2"}).data(), 1, &list), 0);
  EXPECT_EQ(list, nullptr);
}

// All four first moves are equal by symmetry: the smallest cell index, c4
// (19) rather than d3 (26), wins at a maximising and at a minimising node.
TEST_F(EmberSearch, EqualValuesGoToTheSmallestCellIndex) {
  const Board start = FromPosition(game::StartPosition());
  const Answer answer = Think(start, 1, 2);
  EXPECT_EQ(SquareName(answer.x, answer.y), "c4");

  EmberOwnColour = 2;
  EmberOpponentColour = 1;
  int score = 0;
  const EmberMove move = MinimaxSearch(start.data(), 1, 1, &score);
  EXPECT_EQ(SquareName(move.x, move.y), "c4");
}

// Nodes that Ember builds: one per legal move at every searched position; a
// pass keeps the depth; nothing is built below depth 0.
uint64_t TreeNodes(const game::Position& p, int depth) {
  const uint64_t moves = game::LegalMoves(p);
  if (!moves) {
    if (game::GameOver(p)) return 0;
    game::Position passed = p;
    game::Pass(passed);
    return TreeNodes(passed, depth);
  }
  uint64_t nodes = 0;
  for (int square : game::Squares(moves)) {
    ++nodes;
    if (depth > 0) {
      game::Position child = p;
      game::Play(child, square);
      nodes += TreeNodes(child, depth - 1);
    }
  }
  return nodes;
}

TEST_F(EmberSearch, MidgameSearchSeesFourPlies) {
  // 4 + 12 + 56 + 244 positions after one to four plies from the start.
  Think(FromPosition(game::StartPosition()), 1, 2);
  EXPECT_EQ(EmberCounters.built, 316u);

  for (const game::Position& p : test_support::RandomPlayablePositions(4, 12)) {
    if (game::CountDiscs(p.black | p.white) >= 54) continue;
    ResetEmberNodeCounters();
    Think(FromPosition(p), CodeToMove(p), 3 - CodeToMove(p));
    EXPECT_EQ(EmberCounters.built, TreeNodes(p, 3)) << host::ToPositionString(p);
  }
}

// Ember's score of a finished game from the side of `own`.
int FinalScore(const game::Position& p, game::Colour own) {
  const int mine = game::DiscCount(p, own);
  const int theirs = game::DiscCount(p, game::Opponent(own));
  if (mine > theirs) return 9935 + mine;
  if (mine == theirs) return -9936;
  return mine - 9999;
}

// Exact minimax value for `own`, independent of Ember's board and lists.
int Solve(const game::Position& p, game::Colour own) {
  const uint64_t moves = game::LegalMoves(p);
  if (!moves) {
    if (game::GameOver(p)) return FinalScore(p, own);
    game::Position passed = p;
    game::Pass(passed);
    return Solve(passed, own);
  }
  const bool maximising = p.to_move == own;
  int best = maximising ? -10000 : 10000;
  for (int square : game::Squares(moves)) {
    game::Position child = p;
    game::Play(child, square);
    const int value = Solve(child, own);
    best = maximising ? std::max(best, value) : std::min(best, value);
  }
  return best;
}

// 53 discs: three plies below the root, every node of that tree built; 54
// discs: to the end of the game, the remark its exact value.
TEST_F(EmberSearch, DepthGrowsToTenFrom54Discs) {
  const game::Position midgame = test_support::RandomPositionsWithEmpties(54, 1, 11)[0];
  ResetEmberNodeCounters();
  Think(FromPosition(midgame), CodeToMove(midgame), 3 - CodeToMove(midgame));
  EXPECT_EQ(EmberCounters.built, TreeNodes(midgame, 3));

  const game::Position endgame = test_support::RandomPositionsWithEmpties(54, 1, 10)[0];
  const Answer answer = Think(FromPosition(endgame), CodeToMove(endgame), 3 - CodeToMove(endgame));
  EXPECT_EQ(answer.remark, Remark(Solve(endgame, endgame.to_move)));
}

TEST_F(EmberSearch, EndgameIsSolvedExactly) {
  for (int empties = 4; empties <= 9; ++empties) {
    for (const game::Position& p :
         test_support::RandomPositionsWithEmpties(700 + empties, 3, empties)) {
      const game::Colour own = p.to_move;
      const Answer answer = Think(FromPosition(p), CodeToMove(p), 3 - CodeToMove(p));
      EXPECT_EQ(answer.remark, Remark(Solve(p, own))) << host::ToPositionString(p);

      // The move: the best one with the smallest cell index, or none.
      int best_cell = -1;
      int best = -10000;
      for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 8; ++y) {
          game::Position child = p;
          if (!game::Play(child, game::SquareIndex(x, y))) continue;
          const int value = Solve(child, own);
          if (value > best) {
            best = value;
            best_cell = 8 * x + y;
          }
        }
      }
      if (best_cell < 0) {
        EXPECT_EQ(answer.x, -1);
        EXPECT_EQ(answer.y, -1);
      } else {
        EXPECT_EQ(SquareName(answer.x, answer.y), SquareName(best_cell / 8, best_cell % 8))
            << host::ToPositionString(p);
      }
    }
  }
}

// EmberMoveScores: every legal move in cell index order, solved exactly
// where Ember solves (checked against Solve), and the best of them as
// EmberThink answers, in every depth band.
TEST_F(EmberSearch, MoveScoresAreTheRootsOwnAndTheBestIsThink) {
  for (int empties : {4, 9, 10, 11, 30, 56}) {
    for (const game::Position& p :
         test_support::RandomPositionsWithEmpties(800 + empties, 3, empties)) {
      SCOPED_TRACE(host::ToPositionString(p));
      const Board board = FromPosition(p);
      EmberMoveScore scores[64];
      const int count = EmberMoveScores(board.data(), 3 - CodeToMove(p), CodeToMove(p), scores);
      ASSERT_EQ(count, game::CountDiscs(game::LegalMoves(p)));
      int best = 0;
      for (int i = 0; i < count; ++i) {
        const int cell = 8 * scores[i].move.x + scores[i].move.y;
        if (i > 0) EXPECT_LT(8 * scores[i - 1].move.x + scores[i - 1].move.y, cell);
        game::Position child = p;
        ASSERT_TRUE(game::Play(child, GameSquare(cell)));
        if (empties < 10) EXPECT_EQ(scores[i].score, Solve(child, p.to_move)) << cell;
        if (scores[i].score > scores[best].score) best = i;
      }
      if (count == 0) continue;
      const Answer answer = Think(board, CodeToMove(p), 3 - CodeToMove(p));
      EXPECT_EQ(answer.remark, Remark(scores[best].score));
      EXPECT_EQ(SquareName(answer.x, answer.y),
                SquareName(scores[best].move.x, scores[best].move.y));
    }
  }
}

// One search's whole behaviour: its answer and every node it built, and
// whether it ran out of nodes.
struct SearchTrace {
  EmberMove move;
  int score;
  uint64_t built;
  int64_t peak_live;
  int failed;
};

template <typename SearchFunction>
SearchTrace TraceSearch(SearchFunction search, const Board& board, uint8_t colour, int depth,
                        int64_t allocations) {
  ResetEmberNodeCounters();
  FailEmberAllocationsAfter(allocations);
  EmberSearchFailed = 0;
  int score = 0;
  const EmberMove move = search(board.data(), colour, depth, &score);
  FailEmberAllocationsAfter(-1);
  EXPECT_EQ(EmberCounters.live, 0);
  return {move, score, EmberCounters.built, EmberCounters.peak_live, EmberSearchFailed};
}

// The answer: the move, the score and whether the nodes ran out.
void ExpectSameAnswer(const SearchTrace& fast, const SearchTrace& plain) {
  EXPECT_EQ(fast.move.x, plain.move.x);
  EXPECT_EQ(fast.move.y, plain.move.y);
  EXPECT_EQ(fast.score, plain.score);
  EXPECT_EQ(fast.failed, plain.failed);
}

// The answer and every node built.
void ExpectSameTrace(const SearchTrace& fast, const SearchTrace& plain) {
  ExpectSameAnswer(fast, plain);
  EXPECT_EQ(fast.built, plain.built);
  EXPECT_EQ(fast.peak_live, plain.peak_live);
}

int EmptyCells(const Board& board) {
  return static_cast<int>(std::count(board.begin(), board.end(), 0));
}

// The root's successor list, in list order.
struct RootMove {
  EmberMove move;
  Board board;
};

std::vector<RootMove> RootSuccessors(const Board& board, uint8_t colour) {
  std::vector<RootMove> moves;
  SuccessorNode* list = nullptr;
  BuildSuccessors(board.data(), colour, &list);
  for (const SuccessorNode* node = list; node; node = node->next) {
    moves.push_back({{node->x, node->y}, std::to_array(node->board)});
  }
  FreeSuccessors(list);
  return moves;
}

// A search to the end prunes, so its N-th node lies elsewhere than the plain
// search's.  What must hold is the rule: an allocation failing in the root
// list, or inside the k-th root move's subtree, leaves the best of the root
// moves searched through before the k-th, as the plain search failing inside
// the same root move's subtree does.  Returns the number of subtrees failed.
int ExpectSameAnswersFailingByRootMove(const Board& board, uint8_t colour, int depth) {
  // Where each root move's subtree begins and ends in the bitboard search...
  TraceSearch(BitboardMinimaxSearch, board, colour, depth, -1);
  std::vector<int64_t> fast(EmberCounters.built_before_root_move,
                            EmberCounters.built_before_root_move + EmberCounters.root_moves_begun);
  fast.push_back(static_cast<int64_t>(EmberCounters.built));
  // ... and in the plain one: the root list, then each subtree in list
  // order; and the best move among those before each (the rule itself).
  const std::vector<RootMove> children = RootSuccessors(board, colour);
  std::vector<int64_t> plain = {static_cast<int64_t>(children.size())};
  std::vector<EmberMove> best_before = {{-1, -1}};
  int best = colour == EmberOwnColour ? -10000 : 10000;
  for (const RootMove& child : children) {
    const SearchTrace trace =
        TraceSearch(MinimaxSearch, child.board, OtherColour(colour), depth - 1, -1);
    plain.push_back(plain.back() + static_cast<int64_t>(trace.built));
    if (colour == EmberOwnColour ? trace.score >= best : trace.score <= best) {
      best = trace.score;
      best_before.push_back(child.move);
    } else {
      best_before.push_back(best_before.back());
    }
  }
  EXPECT_EQ(fast.size(), children.empty() ? 1 : plain.size());
  if (children.empty()) return 0;

  for (const int64_t allocations : {int64_t{0}, plain[0] - 1}) {
    ExpectSameAnswer(TraceSearch(BitboardMinimaxSearch, board, colour, depth, allocations),
                     TraceSearch(MinimaxSearch, board, colour, depth, allocations));
  }
  int failed = 0;
  for (size_t k = 0; k + 1 < fast.size() && k + 1 < plain.size(); ++k) {
    if (fast[k + 1] == fast[k] || plain[k + 1] == plain[k]) continue;  // no list in the subtree
    SCOPED_TRACE("root move " + std::to_string(k));
    // Its first node and its last.
    const SearchTrace first = TraceSearch(BitboardMinimaxSearch, board, colour, depth, fast[k]);
    EXPECT_EQ(SquareName(first.move.x, first.move.y),
              SquareName(best_before[k].x, best_before[k].y));
    ExpectSameAnswer(first, TraceSearch(MinimaxSearch, board, colour, depth, plain[k]));
    ExpectSameAnswer(TraceSearch(BitboardMinimaxSearch, board, colour, depth, fast[k + 1] - 1),
                     TraceSearch(MinimaxSearch, board, colour, depth, plain[k + 1] - 1));
    ++failed;
  }
  return failed;
}

// The bitboard search against MinimaxSearch at the depth Ember chooses, for
// both colours to move: the same answers in full.  Short of the end of the
// game it builds the same nodes, and running out of nodes part of the way
// (the failure lands at the same allocation) leaves the same answer; to the
// end it prunes, and failures are compared by root move.
TEST_F(EmberSearch, BitboardSearchBuildsAndAnswersAsThePlainOne) {
  int compared = 0;
  int failed_subtrees = 0;
  // Empty-square counts with how many positions of each: the full ten-ply
  // tree is large, so fewer of those.
  const std::pair<int, int> kCounts[] = {{0, 3}, {1, 4},  {2, 4},  {3, 4},  {5, 4},  {7, 3},
                                         {9, 1}, {10, 1}, {11, 2}, {20, 2}, {40, 2}, {59, 2}};
  for (const auto& [empties, positions] : kCounts) {
    for (const game::Position& p :
         test_support::RandomPositionsWithEmpties(900 + empties, positions, empties)) {
      SCOPED_TRACE(host::ToPositionString(p));
      const Board board = FromPosition(p);
      for (uint8_t own : {1, 2}) {
        EmberOwnColour = own;
        EmberOpponentColour = 3 - own;
        const int depth = EmberSearchDepth(board.data());
        const bool to_the_end = depth >= EmptyCells(board);
        for (uint8_t colour : {own, static_cast<uint8_t>(3 - own)}) {
          const SearchTrace plain = TraceSearch(MinimaxSearch, board, colour, depth, -1);
          const SearchTrace fast = TraceSearch(BitboardMinimaxSearch, board, colour, depth, -1);
          if (to_the_end) {
            ExpectSameAnswer(fast, plain);
            failed_subtrees += ExpectSameAnswersFailingByRootMove(board, colour, depth);
          } else {
            ExpectSameTrace(fast, plain);
          }
          if (colour == own && !to_the_end) {
            const int64_t built = static_cast<int64_t>(plain.built);
            for (int64_t allocations : {int64_t{0}, int64_t{1}, built / 3, built - 1}) {
              if (allocations < 0) continue;
              ExpectSameTrace(TraceSearch(BitboardMinimaxSearch, board, colour, depth, allocations),
                              TraceSearch(MinimaxSearch, board, colour, depth, allocations));
            }
          }
          ++compared;
        }
      }
    }
  }
  EXPECT_GT(compared, 100);
  EXPECT_GT(failed_subtrees, 20);
}

// Positions of 1 to 10 empty squares, where the search runs to the end and
// prunes: EmberThink's whole answer and every root move's value for the
// hints (EmberMoveScores) as the plain search gives them, with either colour
// as the own one (to move, or with the other to move after a pass).
TEST_F(EmberSearch, ExactSearchAnswersAsThePlainOneOnRandomEndgames) {
  int compared = 0;
  for (int empties = 1; empties <= 10; ++empties) {
    const int positions = empties >= 9 ? 6 : empties >= 7 ? 16 : 40;
    for (const game::Position& p :
         test_support::RandomPositionsWithEmpties(1000 + empties, positions, empties)) {
      SCOPED_TRACE(host::ToPositionString(p));
      const Board board = FromPosition(p);
      for (uint8_t own : {1, 2}) {
        EmberOwnColour = own;
        EmberOpponentColour = 3 - own;
        const int depth = EmberSearchDepth(board.data());
        ASSERT_EQ(depth, 10);
        int score = 0;
        const EmberMove move = MinimaxSearch(board.data(), own, depth, &score);
        const Answer answer = Think(board, own, 3 - own);
        EXPECT_EQ(SquareName(answer.x, answer.y), SquareName(move.x, move.y));
        EXPECT_EQ(answer.remark, Remark(score));

        EmberOwnColour = own;
        EmberOpponentColour = 3 - own;
        std::vector<int> values;  // in cell index order
        for (const RootMove& child : RootSuccessors(board, own)) {
          values.insert(values.begin(), 0);
          MinimaxSearch(child.board.data(), 3 - own, depth - 1, &values.front());
        }
        EmberMoveScore scores[64];
        const int count = EmberMoveScores(board.data(), 3 - own, own, scores);
        ASSERT_EQ(count, static_cast<int>(values.size()));
        for (int i = 0; i < count; ++i) {
          EXPECT_EQ(scores[i].score, values[i]) << SquareName(scores[i].move.x, scores[i].move.y);
        }
        ++compared;
      }
    }
  }
  EXPECT_EQ(compared, 2 * (2 * 6 + 2 * 16 + 6 * 40));
}

// Boards with other codes are searched by MinimaxSearch itself.
TEST_F(EmberSearch, BitboardSearchLeavesOtherCodesToThePlainOne) {
  const Board start = FromPosition(game::StartPosition());
  Board foreign = start;
  foreign[0] = 3;
  struct Codes {
    uint8_t own;
    uint8_t opponent;
    const Board* board;
  };
  for (const Codes& codes :
       {Codes{3, 4, &start}, Codes{1, 1, &start}, Codes{0, 2, &start}, Codes{1, 2, &foreign}}) {
    EmberOwnColour = codes.own;
    EmberOpponentColour = codes.opponent;
    ExpectSameTrace(TraceSearch(BitboardMinimaxSearch, *codes.board, codes.own, 2, -1),
                    TraceSearch(MinimaxSearch, *codes.board, codes.own, 2, -1));
  }
}

struct EndCase {
  const char* name;
  Board board;
  const char* move;  // "none" for (-1, -1)
  const char* remark;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class GameEndTest : public EmberSearch, public testing::WithParamInterface<EndCase> {};

TEST_P(GameEndTest, ScoresTheFinalCount) {
  const EndCase& c = GetParam();
  const Answer answer = Think(c.board, 1, 2);
  EXPECT_EQ(SquareName(answer.x, answer.y), c.move);
  EXPECT_EQ(answer.remark, c.remark);
}

// a1 captures a2 and fills the board.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameEndTest,
    testing::Values(
        // 38 own discs, 25 opponent's: the own colour ends with 40.
        EndCase{"win_with_40",
                Diagram({".1111111", "21111111", "11111111", "11111111", "11111111", "22222222",
                         "22222222", "22222222"}),
                "a1", "STATE(9975)"},
        EndCase{"draw",
                Diagram({".1111111", "21111111", "11111111", "11111111", "22222222", "22222222",
                         "22222222", "22222222"}),
                "a1", "STATE(-9936)"},
        // 18 own discs: the own colour ends with 20.
        EndCase{"loss_with_20",
                Diagram({".1111111", "21111111", "11112222", "22222222", "22222222", "22222222",
                         "22222222", "22222222"}),
                "a1", "STATE(-9979)"},
        // A finished game is answered with no move and its final score.
        EndCase{"finished_win",
                Diagram({"11111111", "11111111", "11111111", "11111111", "11111111", "22222222",
                         "22222222", "22222222"}),
                "none", "STATE(9975)"},
        EndCase{"finished_with_empty_cells", Diagram({"1......2"}), "none", "STATE(-9936)"},
        EndCase{"finished_loss", Diagram({"2......1", "2"}), "none", "STATE(-9998)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EmberSearch, APassKeepsTheDepth) {
  // Positions of random games in which the side to move must pass while the
  // other side can move, before the endgame depth.
  std::vector<game::Position> passes;
  std::mt19937 rng(11);
  while (passes.size() < 4) {
    game::Position p = game::StartPosition();
    while (game::CountDiscs(p.black | p.white) < 54 && !game::GameOver(p)) {
      const uint64_t moves = game::LegalMoves(p);
      if (!moves) {
        passes.push_back(p);
        game::Pass(p);
        continue;
      }
      const std::vector<int> squares = game::Squares(moves);
      game::Play(p, squares[rng() % squares.size()]);
    }
  }
  int checked = 0;
  for (const game::Position& stuck : passes) {
    const Board board = FromPosition(stuck);
    const uint8_t own = CodeToMove(stuck);
    const uint8_t opp = 3 - own;
    EmberOwnColour = own;
    EmberOpponentColour = opp;
    for (int depth = 0; depth <= 2; ++depth) {
      int passed = 0;
      int direct = 0;
      const EmberMove move = MinimaxSearch(board.data(), own, depth, &passed);
      MinimaxSearch(board.data(), opp, depth, &direct);
      EXPECT_EQ(move.x, -1);
      EXPECT_EQ(move.y, -1);
      EXPECT_EQ(passed, direct) << host::ToPositionString(stuck) << " depth " << depth;
    }
    // zug_think answers no move and the score of the opponent's best reply.
    int direct = 0;
    MinimaxSearch(board.data(), opp, 3, &direct);
    const Answer answer = Think(board, own, opp);
    EXPECT_EQ(SquareName(answer.x, answer.y), "none");
    EXPECT_EQ(answer.remark, Remark(direct));
    ++checked;
  }
  EXPECT_GE(checked, 3);
}

TEST_F(EmberSearch, ThinkLeavesTheBoardAndReusesTheRemarkBuffer) {
  const Board start = FromPosition(game::StartPosition());
  const Board copy = start;
  int32_t x = -7;
  int32_t y = -9;
  const char* first = EmberThink(start.data(), 2, 1, &x, &y);
  EXPECT_EQ(start, copy);
  EXPECT_EQ(std::string(first).rfind("STATE(", 0), 0u) << first;
  const Board finished = Diagram({"2......1", "2"});
  const char* second = EmberThink(finished.data(), 2, 1, &x, &y);
  EXPECT_EQ(second, first);
  EXPECT_STREQ(first, "STATE(-9998)");
}

TEST_F(EmberSearch, OnlyTheLowByteOfAColourCounts) {
  const Board start = FromPosition(game::StartPosition());
  const Answer plain = Think(start, 1, 2);
  const Answer wide = Think(start, 257, 258);
  EXPECT_EQ(SquareName(wide.x, wide.y), SquareName(plain.x, plain.y));
  EXPECT_EQ(wide.remark, plain.remark);
}

}  // namespace
