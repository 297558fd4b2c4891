// Matches and tournaments: consistent totals, parallel games, forfeits, and
// records that replay to the positions the games ended in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "host/input/bounded_line.h"
#include "host/lineup/player_kinds.h"
#include "host/match/match_stats.h"
#include "host/match/openings.h"
#include "host/match/round_robin.h"
#include "host/notation/ggf.h"
#include "host/report/crosstable.h"
#include "host/report/forfeits.h"
#include "host_test_support.h"

namespace {

namespace fs = std::filesystem;
using host::Score;

// A path that cannot be opened gives an empty string, not an error, so a missing record shows up
// later as a failed parse or a failed search.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Without a records directory the field stays empty, and the caller looks only at the returned
// standings.
host::RoundRobinOptions Options(int games, int jobs, const std::string& records = "") {
  host::RoundRobinOptions options;
  options.games_per_pairing = games;
  options.pool.jobs = jobs;
  options.openings = host::BuiltInLines();
  options.records_dir = records;
  return options;
}

// The two cells of a pairing hold the same games seen from opposite sides: wins swap with losses,
// discs for with discs against, and draws stay equal. A result credited to one cell alone fails
// here.
void ExpectMirrored(const Score& a, const Score& b) {
  EXPECT_EQ(a.wins, b.losses);
  EXPECT_EQ(a.draws, b.draws);
  EXPECT_EQ(a.losses, b.wins);
  EXPECT_EQ(a.discs_for, b.discs_against);
  EXPECT_EQ(a.discs_against, b.discs_for);
}

TEST(Match, TotalsAgreeAndRecordsReplayToTheFinalPositions) {
  host_test::TempDir dir;
  const auto players = host_test::Lineup({host_test::OtterPath(), host_test::BrokenZugPath()});
  // Six games for one pairing, two at a time, with the records written to the temporary directory
  // that the loop below reads.
  const host::Standings standings = host::RunRoundRobin(players, Options(6, 2, dir.path()));

  ASSERT_EQ(standings.games.size(), 6u);
  // The first index is the player whose score it is, the second the opponent, so this is Otter's
  // score against Broken.
  const Score& a = standings.pairs[0][1];
  EXPECT_EQ(a.games(), 6);
  // A finished game shares out all 64 squares, since the empty ones count for the winner. Six
  // games therefore add up to 384, whoever won them.
  EXPECT_EQ(a.discs_for + a.discs_against, 6 * 64);
  ExpectMirrored(a, standings.pairs[1][0]);
  EXPECT_TRUE(standings.record_errors.empty());

  // Otter's discs are added up game by game here, apart from the totals in the table, and the two
  // sums are compared after the loop.
  int a_discs = 0;
  for (size_t i = 0; i < standings.games.size(); ++i) {
    const host::GameRecord& game = standings.games[i];
    // Each opening twice, the colours swapped.
    EXPECT_EQ(game.black, i % 2 == 0 ? "Otter" : "Broken");
    // Finding the opening at offset 0 means that the transcript starts with it. Halving the index
    // gives openings 0, 0, 1, 1, 2, 2 for the six games.
    EXPECT_EQ(host::FormatTranscript(game.Squares()).rfind(host::BuiltInOpenings()[i / 2], 0), 0u);
    EXPECT_FALSE(game.forfeit);
    EXPECT_TRUE(game::GameOver(game.final));
    // Otter is black in the even games and white in the odd ones, so its discs come from whichever
    // side it had.
    a_discs += game.black == "Otter" ? game.BlackScore() : game.WhiteScore();

    char stem[64];
    // The file name counts games from one with three digits, then names black and white: index 0
    // gives 001-Otter-Broken. A change to this scheme in the writer has to be made here too.
    std::snprintf(stem, sizeof stem, "%03zu-%s-%s", i + 1, game.black.c_str(), game.white.c_str());
    std::string error;
    const auto ggf =
        host::ParseGgf(ReadFile(fs::path(dir.path()) / (std::string(stem) + ".ggf")), &error);
    ASSERT_TRUE(ggf) << stem << ": " << error;
    EXPECT_EQ(ggf->properties.at("PB"), game.black);
    // The file is replayed without help from the record in memory, so equality with the recorded
    // final position shows that the file alone holds the whole game.
    const auto final = host::ReplayGgf(*ggf, &error);
    ASSERT_TRUE(final) << stem << ": " << error;
    EXPECT_EQ(*final, game.final) << stem;
    char result[32];
    // The sign is always printed, so 40 to 24 gives +16.000. A draw would come out as +0.000,
    // which is why 32 discs for black are compared with a plain 0.000 instead.
    std::snprintf(result, sizeof result, "%+d.000", game.BlackScore() - game.WhiteScore());
    EXPECT_EQ(ggf->properties.at("RE"), game.BlackScore() == 32 ? "0.000" : result);

    // The transcript file reads back as an opening that is the whole game.
    const auto lines =
        host::LoadOpenings((fs::path(dir.path()) / (std::string(stem) + ".txt")).string(), &error);
    // A whole game may be refused as an opening because nothing is left to play. Both outcomes
    // pass, but a refusal has to give that very reason, so that a malformed transcript file still
    // fails.
    if (lines) {
      ASSERT_EQ(lines->size(), 1u);
      EXPECT_EQ((*lines)[0].final, game.final);
    } else {
      EXPECT_NE(error.find("the game is over after this opening"), std::string::npos) << error;
    }
  }
  // The games and the table must agree on Otter's discs, which catches a game scored for the wrong
  // colour.
  EXPECT_EQ(a_discs, a.discs_for);
}

// What the command line does: the moves leave memory once written, and
// neither the files nor the results lose anything by it.
TEST(Match, DroppedMovesStillReachTheRecordFilesAndTheResults) {
  host_test::TempDir dir;
  const auto players = host_test::Lineup({host_test::OtterPath(), host_test::BrokenZugPath()});
  host::RoundRobinOptions options = Options(4, 2, dir.path());
  // With this off, the returned records come back without their moves, so the files are the one
  // place left to read them from.
  options.pool.keep_moves = false;
  const host::Standings standings = host::RunRoundRobin(players, options);

  ASSERT_EQ(standings.games.size(), 4u);
  EXPECT_EQ(standings.pairs[0][1].games(), 4);
  for (size_t i = 0; i < standings.games.size(); ++i) {
    const host::GameRecord& game = standings.games[i];
    // Only the moves are gone; the final position stays in the record and is what the replayed
    // file is compared with.
    EXPECT_TRUE(game.moves.empty());
    EXPECT_TRUE(game::GameOver(game.final));
    std::string error;
    // The record has no moves to fall back on, so a file written after they were dropped could not
    // reach the final position and would fail here.
    const auto final = host_test::ReplayRecordFile(dir.path(), i, game, &error);
    ASSERT_TRUE(final) << error;
    EXPECT_EQ(*final, game.final) << host_test::RecordStem(i, game);
  }
}

TEST(Match, ForfeitsCountAsLossesWithTheReasonInTheRecords) {
  host_test::TempDir dir;
  host_test::ScopedEnv env;
  // The plug-in takes its behaviour from these variables, so they have to be set before the round
  // robin starts the players.
  env.Set("BROKEN_RVS_MODE", "crash").Set("BROKEN_RVS_AFTER", "2");
  const auto players = host_test::Lineup({host_test::OtterPath(), host_test::BrokenRvsPath()});
  const host::Standings standings = host::RunRoundRobin(players, Options(4, 2, dir.path()));
  const Score& otter = standings.pairs[0][1];
  EXPECT_EQ(otter.wins, 4);
  // A forfeit scores 64 to 0 whatever the board showed, so four of them give 4 * 64 = 256 discs
  // for Otter and none against.
  EXPECT_EQ(otter.discs_for, 256);
  EXPECT_EQ(otter.discs_against, 0);
  for (const host::GameRecord& game : standings.games) {
    ASSERT_TRUE(game.forfeit);
    EXPECT_EQ(game.forfeit->failure, host::Failure::kCrashed);
  }
  const std::string forfeits = host::FormatForfeits(standings);
  EXPECT_NE(forfeits.find("game 1 (Otter-Broken): Broken crashed"), std::string::npos) << forfeits;
  // The second game has the colours swapped, so Broken is black here and its loss is a margin of
  // -64. The r after the colon marks the crash, where a loss on time would have a t.
  const std::string ggf = ReadFile(fs::path(dir.path()) / "002-Broken-Otter.ggf");
  EXPECT_NE(ggf.find("RE[-64.000:r]"), std::string::npos) << ggf;
  const std::string transcript = ReadFile(fs::path(dir.path()) / "002-Broken-Otter.txt");
  EXPECT_NE(transcript.find("# forfeit: black (Broken) crashed"), std::string::npos) << transcript;
}

// A player that cannot be started plays no game: nothing is scored (not a
// forfeit, let alone one on time) and the match stops there.
TEST(Match, AnUnstartablePlayerStopsTheMatchWithNothingScored) {
  host_test::TempDir dir;
  // A text file with a plug-in's extension gets into the line-up under the label Fake; the failure
  // comes only when the player is started for its game.
  const std::string fake = dir.path() + "/Fake.rvs";
  std::ofstream(fake) << "text";
  const auto players = host_test::Lineup({fake, host_test::OtterPath()});
  // With a single job the games run one after another, so the stop leaves one record out of the
  // six games asked for. More jobs could have begun other games by then.
  const host::Standings standings = host::RunRoundRobin(players, Options(6, 1));
  ASSERT_EQ(standings.games.size(), 1u);
  // The game that never started keeps its record, so the list has one entry while the count of
  // games played is zero.
  EXPECT_EQ(host::GamesPlayed(standings), 0u);
  EXPECT_FALSE(standings.games[0].forfeit);
  EXPECT_EQ(standings.pairs[0][1].games(), 0);
  EXPECT_EQ(standings.pairs[1][0].games(), 0);
  EXPECT_TRUE(host::FormatForfeits(standings).empty());
  EXPECT_EQ(
      standings.stopped.rfind("game 1 (Fake-Otter) was not played: Fake could not be started: ", 0),
      0u)
      << standings.stopped;
  EXPECT_EQ(
      host::FormatUnplayed(standings).rfind("game 1 (Fake-Otter): Fake could not be started: ", 0),
      0u);
  // These figures are computed from the records, not from the table, so they have to leave out the
  // unplayed game on their own.
  const host::PairingStats report = host::ComputePairingStats(standings.games, "Fake");
  EXPECT_EQ(report.score.games(), 0);
}

// Loading is not a move: a plug-in whose start-up takes longer than the
// per-move limit still plays, and nothing is lost on time.
TEST(Match, TheTimeLimitCountsTheMoveNotTheLoading) {
  host_test::ScopedEnv env;
  env.Set("BROKEN_ZUG_INIT_SECONDS", "1.0");
  const auto players = host_test::Lineup({host_test::OtterPath(), host_test::BrokenZugPath()});
  host::RoundRobinOptions options = Options(2, 2);
  // Start-up takes 1.0 s, twice this limit, so a clock that also ran during loading would lose the
  // first move on time.
  options.pool.time_limit = 0.5;
  const host::Standings standings = host::RunRoundRobin(players, options);
  ASSERT_EQ(standings.games.size(), 2u);
  for (const host::GameRecord& game : standings.games) {
    EXPECT_EQ(game.unplayed, "");
    // The message is evaluated only when the check fails, and that is the case in which a forfeit
    // is present to be read.
    EXPECT_FALSE(game.forfeit) << game.forfeit->reason;
    EXPECT_TRUE(game::GameOver(game.final));
  }
  EXPECT_TRUE(standings.stopped.empty()) << standings.stopped;
}

TEST(Tournament, EveryPairingPlaysBothColoursAndTheTableAddsUp) {
  const auto players = host_test::Lineup(
      {host_test::OtterPath(), host_test::BrokenRvsPath(), host_test::BrokenZugPath()});
  ASSERT_EQ(players[1].label, "Broken");
  // Both broken plug-ins would be called Broken, so the second gets a number. The set of colours
  // below is keyed by label and would merge the two players without it.
  ASSERT_EQ(players[2].label, "Broken#2");
  const host::Standings standings = host::RunRoundRobin(players, Options(2, 2));
  // Three players make three pairings, and two games for each make six.
  ASSERT_EQ(standings.games.size(), 6u);
  double points = 0;
  for (size_t i = 0; i < players.size(); ++i) {
    // Each player meets two opponents twice, which gives four games, and never meets itself, so
    // the diagonal stays at zero.
    EXPECT_EQ(standings.Total(i).games(), 4);
    EXPECT_EQ(standings.pairs[i][i].games(), 0);
    points += standings.Total(i).points();
    for (size_t j = 0; j < players.size(); ++j)
      ExpectMirrored(standings.pairs[i][j], standings.pairs[j][i]);
  }
  // Each game hands out one point between its two players, so six games add up to six points,
  // however they ended.
  EXPECT_DOUBLE_EQ(points, 6.0);
  // The pairs are ordered, black first. Three players allow 3 * 2 = 6 of them, so six entries from
  // six tasks mean that each pairing was scheduled once with either colour.
  std::set<std::pair<std::string, std::string>> colours;
  for (const host::GameTask& task : standings.tasks)
    colours.insert({task.black.label, task.white.label});
  EXPECT_EQ(colours.size(), 6u);

  const std::string table = host::FormatCrosstable(standings);
  std::istringstream lines(table);
  std::string header;
  // The header is taken off first, so that the loop counts only the players' rows.
  std::getline(lines, header);
  EXPECT_NE(header.find("Points"), std::string::npos);
  int rows = 0;
  for (std::string row; std::getline(lines, row);) {
    ++rows;
    // A player's own cell shows a dot, so a row without one has lost its diagonal.
    EXPECT_NE(row.find(" . "), std::string::npos) << "no diagonal in: " << row;
  }
  EXPECT_EQ(rows, 3);
}

TEST(Openings, BuiltInOnesAreLegalDistinctAndUnfinished) {
  std::set<std::string> seen;
  for (const std::string& transcript : host::BuiltInOpenings()) {
    std::string error;
    const auto line = host::ParseTranscript(transcript, &error);
    ASSERT_TRUE(line) << transcript << ": " << error;
    EXPECT_FALSE(game::GameOver(line->final)) << transcript;
    // Duplicates are found by their text, so two move orders that reach the same position would
    // still count as different openings.
    EXPECT_TRUE(seen.insert(transcript).second) << transcript;
  }
  EXPECT_GE(seen.size(), 8u);
}

TEST(Openings, FileSkipsCommentsAndNamesTheBadLine) {
  host_test::TempDir dir;
  const std::string good = dir.path() + "/good.txt";
  // Four lines with two openings among them: a comment, an empty line, a plain transcript, and one
  // with spaces around it and capital letters, which reads back in lower case.
  std::ofstream(good) << "# two lines\n\nf5d6c3\n  F5F6E6F4  \n";
  std::string error;
  const auto lines = host::LoadOpenings(good, &error);
  ASSERT_TRUE(lines) << error;
  ASSERT_EQ(lines->size(), 2u);
  EXPECT_EQ(host::FormatTranscript((*lines)[1].moves), "f5f6e6f4");

  const std::string bad = dir.path() + "/bad.txt";
  std::ofstream(bad) << "f5d6\nf5d6d6\n";
  EXPECT_FALSE(host::LoadOpenings(bad, &error));
  EXPECT_EQ(error, bad + ":2: move 3 d6 is not legal for black");
  const std::string empty = dir.path() + "/empty.txt";
  std::ofstream(empty) << "# nothing\n";
  // A file with nothing but comments is an error, not an empty list.
  EXPECT_FALSE(host::LoadOpenings(empty, &error));
  EXPECT_EQ(error, empty + ": no openings in the file");
}

// An endless or binary file is refused at its first over-long line, with
// memory bounded by that line (a read of /dev/zero must end).
TEST(Openings, EndlessOrOverLongInputIsRefusedAtTheLine) {
  std::string error;
  EXPECT_FALSE(host::LoadOpenings("/dev/zero", &error));
  EXPECT_EQ(error, "/dev/zero:1: line longer than 65536 characters");

  host_test::TempDir dir;
  const std::string long_line = dir.path() + "/long.txt";
  // One character more than the limit of 65536, placed on the second line so that the error must
  // also count lines correctly.
  std::ofstream(long_line) << "f5d6\n" << std::string(host::kMaxLineLength + 1, 'x') << "\n";
  EXPECT_FALSE(host::LoadOpenings(long_line, &error));
  EXPECT_EQ(error, long_line + ":2: line longer than 65536 characters");
}

}  // namespace

// Live reports: every move of every game arrives, in order, with the position
// it leads to, before the game's record.
TEST(GamePool, ReportsEveryMoveBeforeTheRecord) {
  const auto players = host_test::Lineup({host_test::OtterPath(), host_test::OtterPath()});
  // The tasks go straight to PlayGames, so the job count and the callback that matter are those
  // set on the pool below.
  std::vector<host::GameTask> tasks = host::ScheduleRoundRobin(players, Options(4, 2));
  host::PoolOptions pool;
  pool.jobs = 2;
  std::map<size_t, std::vector<host::MoveRecord>> reported;
  std::map<size_t, game::Position> last;
  std::set<size_t> finished;
  // Moves of parallel games arrive interleaved, so everything is kept by task index. Both
  // callbacks change the containers without a lock, which relies on the pool making its calls one
  // at a time.
  pool.on_move = [&](size_t index, const host::MoveRecord& move, const game::Position& after) {
    EXPECT_FALSE(finished.count(index)) << "move after the end of game " << index;
    reported[index].push_back(move);
    last[index] = after;
  };
  const std::vector<host::GameRecord> records = host::PlayGames(
      tasks, pool, [&](size_t index, const host::GameRecord&) { finished.insert(index); });
  ASSERT_EQ(records.size(), 4u);
  for (size_t i = 0; i < records.size(); ++i) {
    // The count includes the opening's moves, which are reported like the others. It has to match
    // before the loop below may index both lists with the same number.
    ASSERT_EQ(reported[i].size(), records[i].moves.size()) << "game " << i;
    for (size_t m = 0; m < records[i].moves.size(); ++m) {
      EXPECT_EQ(reported[i][m].square, records[i].moves[m].square);
      EXPECT_EQ(reported[i][m].opening, records[i].moves[m].opening);
      EXPECT_EQ(reported[i][m].remark, records[i].moves[m].remark);
    }
    // The position sent with the last move must be the one the game ended in, so a viewer that
    // follows the moves needs no correction from the record.
    EXPECT_EQ(last[i], records[i].final);
  }
}
