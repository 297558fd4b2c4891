// The records folder of a match: checked before the first game, never
// overwritten, and a write that fails stops the match with a true report.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "command_outcome.h"
#include "host/lineup/player_kinds.h"
#include "host/match/openings.h"
#include "host/match/records.h"
#include "host/match/round_robin.h"
#include "host_test_support.h"

namespace {

namespace fs = std::filesystem;
using host_test::Command;
using host_test::Contains;
using host_test::Outcome;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int FilesIn(const std::string& dir) {
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir)) files += entry.is_regular_file() ? 1 : 0;
  return files;
}

// Every folder that cannot take the records is refused before a game is
// played, with one error; what was there is left as it was.
TEST(MatchRecords, AFolderThatCannotTakeThemIsRefusedBeforeTheFirstGame) {
  host_test::TempDir dir;
  const std::string file = dir.path() + "/plain-file";
  std::ofstream(file) << "keep me";
  const std::string used = dir.path() + "/used";
  fs::create_directory(used);
  std::ofstream(used + "/001-Kite-Otter.ggf") << "an earlier match";
  const struct {
    std::string folder;
    std::string error;
  } cases[] = {
      {"/proc/nope", "records folder /proc/nope: cannot be created: "},
      {"/proc", "records folder /proc: cannot be written to: "},
      {file, "records folder " + file + ": not a folder"},
      {file + "/below", "records folder " + file + "/below: cannot be created: "},
      {used, "records folder " + used + ": already holds game records (001-Kite-Otter.ggf)"},
  };
  for (const auto& c : cases) {
    const Outcome r = Command({"match", host_test::OtterPath(), host_test::OtterPath(), "--games",
                               "2", "--records", c.folder});
    EXPECT_EQ(r.status, 1) << c.folder;
    EXPECT_EQ(r.out, "") << c.folder;  // no game, no report
    EXPECT_EQ(r.err.rfind("reversi: " + c.error, 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    // The same check when the round robin is run directly.
    host::RoundRobinOptions options;
    options.games_per_pairing = 2;
    options.openings = host::BuiltInLines();
    options.records_dir = c.folder;
    const host::Standings standings = host::RunRoundRobin(
        host_test::Lineup({host_test::OtterPath(), host_test::OtterPath()}), options);
    EXPECT_TRUE(standings.games.empty()) << c.folder;
    ASSERT_EQ(standings.record_errors.size(), 1u) << c.folder;
    EXPECT_EQ(standings.record_errors[0].rfind(c.error, 0), 0u) << standings.record_errors[0];
  }
  EXPECT_EQ(ReadFile(file), "keep me");
  EXPECT_EQ(ReadFile(used + "/001-Kite-Otter.ggf"), "an earlier match");
  EXPECT_EQ(FilesIn(used), 1);
}

// A second match into the same folder would overwrite the first one's
// records: it is refused, and the first match's records stay whole.
TEST(MatchRecords, ASecondMatchNeverOverwritesTheFirst) {
  host_test::TempDir dir;
  const std::string records = dir.path() + "/games";
  const Outcome first = Command({"match", host_test::OtterPath(), host_test::BrokenRvsPath(),
                                 "--games", "2", "--records", records});
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_TRUE(Contains(first.out, "records: " + records + " (2 games, .ggf and .txt)\n"))
      << first.out;
  const std::string ggf = ReadFile(records + "/001-Otter-Broken.ggf");
  ASSERT_NE(ggf, "");
  const Outcome second = Command({"match", host_test::OtterPath(), host_test::BrokenRvsPath(),
                                  "--games", "4", "--records", records});
  EXPECT_EQ(second.status, 1);
  EXPECT_TRUE(Contains(second.err, "already holds game records")) << second.err;
  EXPECT_EQ(ReadFile(records + "/001-Otter-Broken.ggf"), ggf);
  EXPECT_EQ(FilesIn(records), 5);  // the records and the schedule
}

// Two matches into one folder: the one that claims it first gets it, the
// other is refused before its first game with the holder's name; the claim
// ends with its match.
TEST(MatchRecords, AFolderIsHeldByOneMatchAtATime) {
  host_test::TempDir dir;
  const std::string records = dir.path() + "/games";
  std::string error;
  {
    const auto held =
        host::RecordFolderClaim::Claim(records, "match Kite vs Otter (process 1)", &error);
    ASSERT_TRUE(held) << error;
    const Outcome second = Command({"match", host_test::OtterPath(), host_test::BrokenRvsPath(),
                                    "--games", "2", "--records", records});
    EXPECT_EQ(second.status, 1);
    EXPECT_EQ(second.out, "");
    EXPECT_EQ(second.err, "reversi: records folder " + records +
                              ": in use by match Kite vs Otter (process 1) (if that match is no "
                              "longer running, remove " +
                              records + "/.reversi-match)\n");
    host::RoundRobinOptions options;
    options.games_per_pairing = 2;
    options.openings = host::BuiltInLines();
    options.records_dir = records;
    const host::Standings direct = host::RunRoundRobin(
        host_test::Lineup({host_test::OtterPath(), host_test::OtterPath()}), options);
    EXPECT_TRUE(direct.games.empty());
    EXPECT_EQ(FilesIn(records), 1);  // the marker alone
  }
  EXPECT_EQ(FilesIn(records), 0);
  const Outcome after = Command({"match", host_test::OtterPath(), host_test::BrokenRvsPath(),
                                 "--games", "2", "--records", records});
  EXPECT_EQ(after.status, 0) << after.err;
  EXPECT_EQ(FilesIn(records), 5);  // its records and schedule, and its claim gone with it
}

// Claims made at the same moment: exactly one gets the folder.
TEST(MatchRecords, OfClaimsMadeTogetherOneWins) {
  host_test::TempDir dir;
  const std::string records = dir.path() + "/games";
  constexpr int kClaims = 8;
  std::vector<std::unique_ptr<host::RecordFolderClaim>> claims(kClaims);
  std::vector<std::thread> threads;
  for (int i = 0; i < kClaims; ++i) {
    threads.emplace_back([&, i] {
      std::string error;
      claims[i] = host::RecordFolderClaim::Claim(records, "match " + std::to_string(i), &error);
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(std::count_if(claims.begin(), claims.end(), [](const auto& c) { return c != nullptr; }),
            1);
}

// Files may grow to 64 bytes (the folder's check writes one): the first
// record fails as on a full disk.  SIGXFSZ is ignored, as the program does.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    old_handler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit saved_{};
  sighandler_t old_handler_;
};

TEST(MatchRecords, AWriteThatFailsStopsTheMatchWithTheGamesPlayed) {
  host_test::TempDir dir;
  host_test::ScopedEnv env;
  env.Set("BROKEN_RVS_MODE", "illegal");  // every game a loss for Broken
  // The schedule, which the match writes before its games, from a match
  // of the same schedule: this one resumes from it, and its records fail.
  const std::vector<std::string> args = {
      "match",    host_test::OtterPath(), host_test::BrokenRvsPath(), "--games", "6", "--jobs", "1",
      "--records"};
  std::vector<std::string> first = args;
  first.push_back(dir.path() + "/first");
  ASSERT_EQ(Command(first).status, 0);
  fs::copy_file(dir.path() + "/first/schedule.json", dir.path() + "/schedule.json");
  fs::remove_all(dir.path() + "/first");
  std::vector<std::string> second = args;
  second.insert(second.end(), {dir.path(), "--resume"});
  Outcome r;
  {
    const FileSizeLimit limit(64);
    r = Command(second);
  }
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Contains(r.out, "Otter vs Broken: +1 =0 -0 (100.0% for Otter)\n")) << r.out;
  EXPECT_TRUE(Contains(r.out, "records: " + dir.path() + " (0 games, .ggf and .txt)\n")) << r.out;
  EXPECT_TRUE(Contains(r.err, "reversi: " + dir.path() + "/001-Otter-Broken.ggf: File too large\n"))
      << r.err;
  EXPECT_TRUE(
      Contains(r.err, "reversi: stopped after 1 game of 6 played: a record could not be written\n"))
      << r.err;
  EXPECT_EQ(FilesIn(dir.path()), 1);  // the schedule alone: no record cut short
}

}  // namespace

namespace {

// A record's name keeps the players' names as people wrote them: only what a
// file system refuses becomes "_".
TEST(MatchRecords, FileNamesKeepNamesThatAreNotAscii) {
  struct Case {
    std::string label, name;
  };
  const std::vector<Case> cases = {
      {"Kite", "Kite"},
      {"日本", "日本"},
      {"ムーノ Kite.rvs", "ムーノ Kite.rvs"},
      {"Müller-2", "Müller-2"},
      {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"},
      {"tab\tand\x7f", "tab_and_"},
      {"cut \xe6\x97", "cut __"},  // a UTF-8 sequence cut short
      {"\xc0\xaf", "__"},          // an overlong '/'
      {"ends with a dot.", "ends with a dot_"},
      {"", "_"},
      {std::string(100, 'x'), std::string(80, 'x')},
      {std::string(79, 'x') + "日", std::string(79, 'x')},  // never half a character
  };
  for (const Case& c : cases) EXPECT_EQ(host::FileSafe(c.label), c.name) << c.label;
}

}  // namespace
