// A match continued from its records, played in shards and merged by
// `reversi report`, and the gauntlet's schedule: with deterministic engines
// every way of playing the schedule gives the report of the whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "command_outcome.h"
#include "host/cli/report_command.h"
#include "host/lineup/player_kinds.h"
#include "host/match/round_robin.h"
#include "host/system/this_process.h"
#include "host_test_support.h"

namespace {

namespace fs = std::filesystem;
using host_test::Command;
using host_test::Contains;
using host_test::Outcome;

std::string KitePath() { return std::string(PLUGIN_DIR) + "/Kite.rvs"; }

// Otter and Kite play the same moves every time.
std::vector<std::string> MatchArgs(const std::string& records, int games = 8) {
  return {"match",
          host_test::OtterPath(),
          KitePath(),
          "--games",
          std::to_string(games),
          "--jobs",
          "1",
          "--random-openings",
          "4",
          "--seed",
          "7",
          "--records",
          records};
}

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// The report without the lines of this run only (its time, what it read
// back, how many records it wrote).
std::string Results(const std::string& out) {
  std::string kept;
  size_t start = 0;
  while (start < out.size()) {
    const size_t end = out.find('\n', start);
    const std::string line = out.substr(start, end - start);
    start = end == std::string::npos ? out.size() : end + 1;
    if (line.rfind("match:", 0) == 0 || line.rfind("time:", 0) == 0 ||
        line.rfind("records:", 0) == 0 || line.rfind("resumed:", 0) == 0 ||
        line.rfind("report:", 0) == 0) {
      continue;
    }
    kept += line + "\n";
  }
  return kept;
}

// What a match killed after `kept` games leaves: the first games' records,
// perhaps one cut short, and its marker.
void KillAfter(const std::string& whole, const std::string& dir, int kept, bool cut_short) {
  fs::create_directory(dir);
  fs::copy_file(whole + "/schedule.json", dir + "/schedule.json");
  for (const auto& entry : fs::directory_iterator(whole)) {
    const std::string name = entry.path().filename().string();
    if (name == "schedule.json") continue;
    const int number = std::stoi(name.substr(0, 3));
    if (number <= kept) fs::copy_file(entry.path(), dir + "/" + name);
    // The writer writes the .ggf first: a kill between the two leaves it alone.
    if (cut_short && number == kept + 1 && entry.path().extension() == ".ggf") {
      std::ofstream(dir + "/" + name) << "(;GM[Othello]PC[reversi]";
    }
  }
  // A process id no process has.
  std::ofstream(dir + "/.reversi-match")
      << "match Otter vs Kite (process 2147483000)\nhost " << host::HostName() << "\n";
}

class MatchResume : public ::testing::Test {
 protected:
  void SetUp() override {
    whole_ = Command(MatchArgs(dir_.path() + "/whole"));
    ASSERT_EQ(whole_.status, 0) << whole_.err;
  }
  std::string Path(const std::string& name) const { return dir_.path() + "/" + name; }

  host_test::TempDir dir_;
  Outcome whole_;
};

TEST_F(MatchResume, AfterAnInterruptionAtAnyPointGivesTheWholeMatch) {
  const struct {
    int kept;
    bool cut_short;
  } cases[] = {{0, false}, {1, false}, {3, true}, {4, false}, {7, true}, {8, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE("killed after " + std::to_string(c.kept) + " games");
    const std::string dir = Path("killed-" + std::to_string(c.kept));
    KillAfter(Path("whole"), dir, c.kept, c.cut_short);
    const Outcome resumed = Command(With(MatchArgs(dir), {"--resume"}));
    ASSERT_EQ(resumed.status, 0) << resumed.err;
    EXPECT_TRUE(Contains(resumed.out, "resumed: " + std::to_string(c.kept) + " game"))
        << resumed.out;
    EXPECT_TRUE(Contains(resumed.out, std::to_string(8 - c.kept) + " to play")) << resumed.out;
    EXPECT_EQ(Results(resumed.out), Results(whole_.out));
    EXPECT_FALSE(fs::exists(dir + "/.reversi-match"));  // the marker taken over, then removed
    // The folder is now the whole match's.
    const Outcome report = Command({"report", dir});
    EXPECT_EQ(report.status, 0) << report.err;
    EXPECT_EQ(Results(report.out), Results(whole_.out));
  }
}

// What the batch recipes rely on (--resume on every run), and what a
// mistyped folder shows: a folder with no schedule starts the match, saying so.
TEST_F(MatchResume, OnAFolderWithNoScheduleStartsTheMatchAndSaysSo) {
  const std::string dir = Path("first-run");
  const Outcome first = Command(With(MatchArgs(dir), {"--resume"}));
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_TRUE(Contains(
      first.out, "resumed: nothing, " + dir + " held no schedule: the match starts, 8 to play"))
      << first.out;
  EXPECT_EQ(Results(first.out), Results(whole_.out));
}

TEST_F(MatchResume, AFolderOfAnotherScheduleOrAMatchStillRunningIsRefused) {
  const std::string live = Path("live");
  KillAfter(Path("whole"), live, 2, false);
  std::ofstream(live + "/.reversi-match")
      << "match Otter vs Kite (process " << host::ThisProcessId() << ")\nhost " << host::HostName()
      << "\n";
  const struct {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {With(MatchArgs(Path("whole"), 10), {"--resume"}),
       "holds another schedule: the games a pairing: 10 here, 8 in the folder"},
      {{"match", KitePath(), host_test::OtterPath(), "--games", "8", "--jobs", "1",
        "--random-openings", "4", "--seed", "7", "--records", Path("whole"), "--resume"},
       "holds another schedule: the players: Kite, Otter here, Otter, Kite in the folder"},
      {{"match", host_test::OtterPath(), KitePath(), "--games", "8", "--jobs", "1",
        "--random-openings", "4", "--seed", "8", "--records", Path("whole"), "--resume"},
       "holds another schedule: opening 1: "},
      {With(MatchArgs(Path("whole")), {"--resume", "--shard", "1/2"}),
       "holds part 1/1 of the schedule, not 1/2"},
      {MatchArgs(Path("whole")), "already holds game records ("},
      {MatchArgs(Path("whole")), "(or continue that match with --resume)"},
      {With(MatchArgs(live), {"--resume"}), "in use by match Otter vs Kite (process "},
  };
  for (const auto& c : cases) {
    const Outcome r = Command(c.args);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Contains(r.err, c.error)) << c.error << "\n" << r.err;
    EXPECT_EQ(r.out, "");
  }
  EXPECT_TRUE(fs::exists(live + "/.reversi-match"));  // the running match keeps its folder

  // Without --resume, a killed match's folder offers --resume; one still
  // running does not (a --resume would be refused as well).
  const std::string killed = Path("killed");
  KillAfter(Path("whole"), killed, 2, false);
  const Outcome stale = Command(MatchArgs(killed));
  EXPECT_TRUE(Contains(stale.err, "(or continue that match with --resume)")) << stale.err;
  const Outcome running = Command(MatchArgs(live));
  EXPECT_TRUE(Contains(running.err, "in use by match Otter vs Kite (process ")) << running.err;
  EXPECT_FALSE(Contains(running.err, "--resume")) << running.err;
}

TEST_F(MatchResume, ShardsMergedGiveTheWholeMatchAndTheMissingOnesAreNamed) {
  std::vector<std::string> parts;
  std::set<std::string> games;
  for (int i = 1; i <= 3; ++i) {
    parts.push_back(Path("part-" + std::to_string(i)));
    const Outcome r = Command(With(MatchArgs(parts.back()), {"--shard", std::to_string(i) + "/3"}));
    ASSERT_EQ(r.status, 0) << r.err;
    for (const auto& entry : fs::directory_iterator(parts.back())) {
      const std::string name = entry.path().filename().string();
      if (name != "schedule.json") EXPECT_TRUE(games.insert(name).second) << name;
    }
  }
  EXPECT_EQ(games.size(), 16u);  // every game once, a .ggf and a .txt
  // Pairs of games stay together: part 2 holds games 3 and 4, part 1 games 1, 2, 7 and 8.
  EXPECT_TRUE(fs::exists(parts[1] + "/003-Otter-Kite.ggf"));
  EXPECT_TRUE(fs::exists(parts[1] + "/004-Kite-Otter.ggf"));
  EXPECT_TRUE(fs::exists(parts[0] + "/007-Otter-Kite.ggf"));

  const Outcome merged = Command({"report", parts[2], parts[0], parts[1]});
  EXPECT_EQ(merged.status, 0) << merged.err;
  EXPECT_TRUE(Contains(merged.out, "report: match Otter vs Kite, 3 folders, 8 of 8 games"));
  EXPECT_EQ(Results(merged.out), Results(whole_.out));

  const Outcome missing = Command({"report", parts[0], parts[2]});
  EXPECT_EQ(missing.status, host::kReportMissingStatus);
  EXPECT_TRUE(Contains(missing.out, "6 of 8 games")) << missing.out;
  EXPECT_TRUE(Contains(missing.out, "missing: 2 games: game 3 (Otter-Kite), game 4 (Kite-Otter)\n"))
      << missing.out;

  const Outcome other = Command({"report", parts[0], Path("elsewhere")});
  EXPECT_EQ(other.status, 1);
  EXPECT_TRUE(Contains(other.err, "holds no schedule.json")) << other.err;
}

// Kite beats Otter nearly always: an SPRT for a small difference decides
// on the merged parts, and the status says which way.
TEST(MatchReport, AnSprtDecidedOnMergedShardsGivesItsExitStatus) {
  host_test::TempDir dir;
  const struct {
    std::string first;
    std::string second;
    int status;
  } cases[] = {{host_test::OtterPath(), KitePath(), host::kReportH0Status},
               {KitePath(), host_test::OtterPath(), host::kReportH1Status}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    std::vector<std::string> parts;
    for (int i = 1; i <= 2; ++i) {
      parts.push_back(dir.path() + "/" + std::to_string(c.status) + "-" + std::to_string(i));
      const Outcome r = Command({"match", c.first, c.second, "--games", "40", "--jobs", "1",
                                 "--random-openings", "6", "--records", parts.back(), "--shard",
                                 std::to_string(i) + "/2", "--sprt", "0", "10"});
      ASSERT_EQ(r.status, 0) << r.err;
      EXPECT_FALSE(Contains(r.out, "SPRT")) << r.out;  // a part does not decide on its own
    }
    const Outcome merged = Command({"report", parts[0], parts[1]});
    EXPECT_EQ(merged.status, c.status) << merged.out;
    EXPECT_TRUE(Contains(merged.out, "accepted")) << merged.out;
    // Either part alone is enough to decide here, games missing or not.
    EXPECT_EQ(Command({"report", parts[0]}).status, c.status);
  }
}

TEST(Gauntlet, PairsTheFirstPlayerWithEachOfTheOthersOnly) {
  std::vector<host::PlayerSpec> players(4);
  for (size_t i = 0; i < players.size(); ++i) players[i].label = std::string(1, 'A' + i);
  host::RoundRobinOptions options;
  options.games_per_pairing = 4;
  options.openings.resize(2);
  options.gauntlet = true;
  std::vector<std::string> games;
  for (const host::GameTask& task : host::ScheduleRoundRobin(players, options)) {
    games.push_back(std::to_string(task.number) + task.black.label + task.white.label);
  }
  EXPECT_EQ(games, (std::vector<std::string>{"0AB", "1BA", "2AC", "3CA", "4AD", "5DA", "6AB", "7BA",
                                             "8AC", "9CA", "10AD", "11DA"}));
  options.gauntlet = false;
  EXPECT_EQ(host::ScheduleRoundRobin(players, options).size(), 24u);
}

}  // namespace
