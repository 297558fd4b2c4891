// Plug-ins that change their working directory or leak memory on every call
// run in workers of their own: the host plays on undisturbed, its working
// directory stays, the records land where they were asked for, and every game
// ends on the board with legal moves.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/lineup/player_kinds.h"
#include "host/match/openings.h"
#include "host/match/round_robin.h"
#include "host_test_support.h"

namespace {

namespace fs = std::filesystem;

// Works in `folder` for the lifetime of the object.
class InFolder {
 public:
  explicit InFolder(const fs::path& folder) : old_(fs::current_path()) { fs::current_path(folder); }
  ~InFolder() { fs::current_path(old_); }

 private:
  fs::path old_;
};

TEST(PluginSideEffects, AWorkerThatChangesFolderOrLeaksDoesNotDisturbTheHost) {
  const struct {
    const char* mode;
    const char* variable;
    std::string plugin;
  } cases[] = {
      {"chdir", "BROKEN_RVS_MODE", host_test::BrokenRvsPath()},
      {"chdir", "BROKEN_ZUG_MODE", host_test::BrokenZugPath()},
      {"leak", "BROKEN_RVS_MODE", host_test::BrokenRvsPath()},
      {"leak", "BROKEN_ZUG_MODE", host_test::BrokenZugPath()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + c.plugin);
    host_test::TempDir work;
    host_test::TempDir elsewhere;  // where the chdir plug-in goes
    host_test::ScopedEnv env;
    const std::string log = host_test::PluginLogIn(work, env, "calls.log");
    env.Set(c.variable, c.mode).Set("BROKEN_CHDIR", elsewhere.path()).Set("BROKEN_LOG", log);
    const InFolder in_work(work.path());

    host::RoundRobinOptions options;
    options.games_per_pairing = 2;
    options.openings = host::BuiltInLines();
    options.records_dir = "records";  // relative to the host's folder
    const auto players = host_test::Lineup({host_test::OtterPath(), c.plugin});
    const host::Standings standings = host::RunRoundRobin(players, options);

    EXPECT_EQ(fs::current_path(), fs::path(work.path()));
    ASSERT_EQ(standings.games.size(), 2u);
    for (const host::GameRecord& game : standings.games) {
      EXPECT_FALSE(game.forfeit) << game.forfeit->reason;
      EXPECT_TRUE(game::GameOver(game.final));
    }
    EXPECT_TRUE(standings.record_errors.empty());
    int files = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(work.path()) / "records")) {
      EXPECT_GT(fs::file_size(entry.path()), 0u) << entry.path();
      ++files;
    }
    EXPECT_EQ(files, 4);  // .ggf and .txt of each game
    EXPECT_TRUE(fs::is_empty(elsewhere.path()));
    // The plug-in did misbehave: it moved, or its memory grew call by call.
    const std::string expected =
        c.mode == std::string("chdir") ? "chdir " + elsewhere.path() + "\n" : "leak 2048 KiB\n";
    std::ifstream calls(log);
    const std::string logged{std::istreambuf_iterator<char>(calls), {}};
    EXPECT_NE(logged.find(expected), std::string::npos) << logged;
  }
}

}  // namespace
