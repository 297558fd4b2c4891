// The referee: passes, early ends and forfeits, first with scripted players,
// then with the broken plug-ins misbehaving in every way the host must survive.
#include "host/match/referee.h"

#include <gtest/gtest.h>

#include "host/lineup/player_kinds.h"
#include "host/match/records.h"
#include "host_test_support.h"

namespace {

using host::Failure;
using host::MoveAnswer;

// Plays the lowest legal square; fails the test if it is asked to move
// without a legal move.
class ScriptedPlayer : public host::Player {
 public:
  // The name and the source are the same for all scripted players; Move is left to the classes
  // derived from this one.
  std::string Name() const override { return "scripted"; }
  std::string Source() const override { return "the test"; }
};

class FirstLegalPlayer : public ScriptedPlayer {
 public:
  MoveAnswer Move(const host::GameSoFar& game) override {
    const game::Position& p = game.current;
    ++calls;
    // Passing is the referee's task, so a player must be asked only when it has a legal move. This
    // check holds PlayGame to that in each test that uses this player.
    EXPECT_NE(game::LegalMoves(p), 0u) << "asked to move without a legal move";
    MoveAnswer answer;
    answer.square = game::Squares(game::LegalMoves(p))[0];
    // The remark carries the number of the call, so a test can tell which answer ended up in which
    // move of the record.
    answer.remark = "r" + std::to_string(calls);
    return answer;
  }
  // Open to the tests, which read it to see that passes never reached the player.
  int calls = 0;
};

// Answers once, as told.
class FixedPlayer : public ScriptedPlayer {
 public:
  explicit FixedPlayer(MoveAnswer answer) : answer_(std::move(answer)) {}
  // The position is ignored, so the same answer comes back however the game stands.
  MoveAnswer Move(const host::GameSoFar&) override { return answer_; }

 private:
  MoveAnswer answer_;
};

// An opening without moves: it ends where it starts, so the game begins at the given position.
host::Line From(const game::Position& start) {
  host::Line line;
  line.start = line.final = start;
  return line;
}

TEST(Referee, PassesForASideWithoutMovesAndStopsWhenNeitherCanMove) {
  FirstLegalPlayer black;
  FirstLegalPlayer white;
  const host::GameRecord record = host::PlayGame(black, white, From(host_test::TwoPassPosition()));
  // White is to move but cannot, black plays c1, white cannot again, black plays a3, and then
  // neither side can move. The transcript leaves out the passes, while the record keeps them,
  // which makes four moves.
  EXPECT_EQ(host::FormatTranscript(record.Squares()), "c1a3");
  ASSERT_EQ(record.moves.size(), 4u);
  EXPECT_EQ(record.moves[0].square, host::kPass);
  EXPECT_EQ(record.moves[0].colour, game::Colour::White);
  EXPECT_EQ(record.moves[2].square, host::kPass);
  // The fourth entry is black's second answer, hence r2: passes take a place in the record but do
  // not use up a call.
  EXPECT_EQ(record.moves[3].remark, "r2");
  EXPECT_EQ(white.calls, 0);
  EXPECT_EQ(black.calls, 2);
  EXPECT_FALSE(record.forfeit);
  // Ended with 59 empty squares, which count for the winner.
  EXPECT_EQ(game::CountDiscs(record.final.black | record.final.white), 5);
  EXPECT_EQ(record.BlackScore(), 64);
  EXPECT_EQ(record.Winner(), game::Colour::Black);
  EXPECT_EQ(host::DescribeResult(record), "64-0, black wins");
}

TEST(Referee, PlaysAWholeGameFromTheOpening) {
  FirstLegalPlayer black;
  FirstLegalPlayer white;
  const auto opening = host::ParseTranscript("f5d6c3", nullptr);
  const host::GameRecord record = host::PlayGame(black, white, *opening);
  EXPECT_TRUE(game::GameOver(record.final));
  ASSERT_GT(record.moves.size(), 3u);
  // The three moves of the opening are marked as such, and all that the players chose are not. The
  // size check above also makes sure that a fourth move exists to be looked at.
  for (size_t i = 0; i < record.moves.size(); ++i) EXPECT_EQ(record.moves[i].opening, i < 3) << i;
  // Black begins, so after three opening moves it is white's turn.
  EXPECT_EQ(record.moves[3].colour, game::Colour::White);
  // The record replays to its final position.
  const auto replay = host::ParseTranscript(host::FormatTranscript(record.Squares()), nullptr);
  ASSERT_TRUE(replay);
  EXPECT_EQ(replay->final, record.final);
  EXPECT_EQ(record.BlackScore() + record.WhiteScore(), 64);
}

TEST(Referee, ForfeitsAPlayerThatFailsOrAnswersAnIllegalSquare) {
  MoveAnswer crashed;
  // An answer without a failure counts as a success, which is what the next two claim while naming
  // a square that cannot be played.
  crashed.failure = Failure::kCrashed;
  crashed.reason = "crashed with SIGSEGV";
  MoveAnswer occupied;  // claims success on an occupied square
  occupied.square = game::ParseSquare("d4");
  MoveAnswer off_board;
  off_board.square = 64;
  // The failure and the reason are what the referee should record. For the illegal squares it has
  // to find both itself, since the answer reports no problem.
  struct Case {
    MoveAnswer answer;
    Failure failure;
    const char* reason;
  };
  const Case cases[] = {
      {crashed, Failure::kCrashed, "crashed with SIGSEGV"},
      {occupied, Failure::kIllegal, "played an illegal move"},
      {off_board, Failure::kIllegal, "played an illegal move"},
  };
  for (const Case& c : cases) {
    FirstLegalPlayer black;
    // Black's f5 is the opening, so white is the first to be asked and its answer ends the game at
    // once.
    FixedPlayer white(c.answer);
    const host::GameRecord record =
        host::PlayGame(black, white, *host::ParseTranscript("f5", nullptr));
    ASSERT_TRUE(record.forfeit) << c.reason;
    EXPECT_EQ(record.forfeit->loser, game::Colour::White);
    EXPECT_EQ(record.forfeit->failure, c.failure);
    EXPECT_EQ(record.forfeit->reason, c.reason);
    // Only the opening's move is there: the failed answer is not recorded as a move.
    EXPECT_EQ(record.moves.size(), 1u);
    EXPECT_EQ(record.BlackScore(), 64);
    EXPECT_EQ(host::DescribeResult(record), "64-0, black wins by forfeit");
  }
}

// Otter (black) against a broken plug-in (white) that plays one legal move
// and then misbehaves: the host survives and records the forfeit.
struct BrokenCase {
  const char* interface;  // "rvs" or "zug"
  const char* mode;
  Failure failure;
  const char* reason;  // a part of the recorded reason
};

// GoogleTest finds this by argument-dependent lookup and prints a failing case as, say, rvs/crash
// and not as raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.interface << "/" << c.mode; }

// How the system says that the worker crashed or aborted.
#if defined(_WIN32)
constexpr const char* kCrashedText = "crashed with 0xC0000005 (access violation)";
constexpr const char* kAbortedText = "aborted with 0xC0000409";
#else
// These texts are searched for in the recorded reason, so they have to follow the host's wording:
// signal names here, exception codes on Windows.
constexpr const char* kCrashedText = "crashed with SIGSEGV (Segmentation fault)";
constexpr const char* kAbortedText = "aborted with SIGABRT";
#endif

// Empty, as it only carries the parameter to the test.
class BrokenPlugin : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenPlugin, LosesByForfeitWithTheReason) {
  const BrokenCase& c = GetParam();
  const bool rvs = std::string(c.interface) == "rvs";
  // Each broken plug-in reads variables of its own, so the crash case for rvs sets BROKEN_RVS_MODE
  // to crash.
  const std::string prefix = rvs ? "BROKEN_RVS_" : "BROKEN_ZUG_";
  host_test::ScopedEnv env;
  // This has to come before the players are opened, so that the worker sees the variables.
  env.Set(prefix + "MODE", c.mode).Set(prefix + "AFTER", "1");
  host::PlayerOptions options;
  // The hang cases expect this value in their reason as 0.5 s, so the two have to change together.
  options.time_limit = 0.5;
  std::string error;
  auto otter = host::OpenPlayer(host_test::Player(host_test::OtterPath()), options, &error);
  ASSERT_TRUE(otter) << error;
  auto broken = host::OpenPlayer(
      host_test::Player(rvs ? host_test::BrokenRvsPath() : host_test::BrokenZugPath()), options,
      &error);
  ASSERT_TRUE(broken) << error;
  // An empty transcript is a valid opening with no moves, so Otter moves first from the standard
  // position.
  const host::GameRecord record =
      host::PlayGame(*otter, *broken, *host::ParseTranscript("", nullptr));
  ASSERT_TRUE(record.forfeit);
  EXPECT_EQ(record.forfeit->loser, game::Colour::White);
  EXPECT_EQ(record.forfeit->failure, c.failure);
  // Only a part is compared, because the full reason also holds details such as the square that
  // was answered.
  EXPECT_NE(record.forfeit->reason.find(c.reason), std::string::npos) << record.forfeit->reason;
  // Black, white (the one legal move), black, then white failed.
  EXPECT_EQ(record.moves.size(), 3u);
  EXPECT_EQ(record.BlackScore(), 64);
  // Otter is unharmed and still answers.
  host::GameSoFar after{record.final, {}, record.final};
  // After three moves it is white's turn in the final position, so Otter is asked to play for the
  // side that forfeited. If that side has no legal move, no usable answer is required.
  EXPECT_TRUE(otter->Move(after).ok() || !game::LegalMoves(record.final));
}

// The garbage, rejected and null cases exist for rvs alone, whose replies are text. The zug
// plug-in answers with coordinates, so its square off the board reads (8, 3) where rvs gives I1.
INSTANTIATE_TEST_SUITE_P(
    HostSurvives, BrokenPlugin,
    testing::Values(
        BrokenCase{"rvs", "illegal", Failure::kIllegal, ", which is not a legal move"},
        BrokenCase{"rvs", "occupied", Failure::kIllegal, ", which is not a legal move"},
        BrokenCase{"rvs", "offboard", Failure::kIllegal,
                   "\"I1|far|0.000000\", a square off the board"},
        BrokenCase{"rvs", "nomove", Failure::kNoMove, "no move although it has a legal move"},
        BrokenCase{"rvs", "garbage", Failure::kMalformed, "\"hello\", which is not a move reply"},
        BrokenCase{"rvs", "rejected", Failure::kRejected, "rejected the position 0|"},
        BrokenCase{"rvs", "null", Failure::kMalformed, "a null reply"},
        BrokenCase{"rvs", "crash", Failure::kCrashed, kCrashedText},
        BrokenCase{"rvs", "abort", Failure::kCrashed, kAbortedText},
        BrokenCase{"rvs", "hang", Failure::kTimedOut, "exceeded the time limit of 0.5 s"},
        BrokenCase{"zug", "illegal", Failure::kIllegal, ", which is not a legal move"},
        BrokenCase{"zug", "occupied", Failure::kIllegal, ", which is not a legal move"},
        BrokenCase{"zug", "offboard", Failure::kIllegal, "answered (8, 3), a square off the board"},
        BrokenCase{"zug", "nomove", Failure::kNoMove, "no move although it has a legal move"},
        BrokenCase{"zug", "crash", Failure::kCrashed, kCrashedText},
        BrokenCase{"zug", "abort", Failure::kCrashed, kAbortedText},
        BrokenCase{"zug", "hang", Failure::kTimedOut, "exceeded the time limit of 0.5 s"}));

}  // namespace
