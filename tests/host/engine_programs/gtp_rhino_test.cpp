// A real peer: GRhino's GTP engine (Debian's grhino package) plays a short
// match against each of our engines through the host, which checks every
// move of both sides; the records it writes replay to the games' ends.
#include <gtest/gtest.h>

#include <filesystem>

#include "host/lineup/player_kinds.h"
#include "host/match/openings.h"
#include "host/match/round_robin.h"
#include "host_test_support.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kGtpRhino = "/usr/games/gtp-rhino";

class GtpRhinoMatch : public testing::TestWithParam<const char*> {};

TEST_P(GtpRhinoMatch, WholeGamesWithBothColoursAndRecords) {
  if (!fs::exists(kGtpRhino)) GTEST_SKIP() << kGtpRhino << " is not installed (package grhino)";
  host_test::TempDir dir;
  const std::string engine = std::string(PLUGIN_DIR) + "/" + GetParam();
  const auto players = host_test::Lineup({engine, std::string("gtp:") + kGtpRhino});
  host::RoundRobinOptions options;
  options.games_per_pairing = 2;
  options.pool.jobs = 2;
  options.pool.time_limit = 60.0;  // far beyond either side's need: only a hang trips it
  options.openings = host::BuiltInLines();
  options.records_dir = dir.path();
  const host::Standings standings = host::RunRoundRobin(players, options);
  ASSERT_EQ(standings.games.size(), 2u);
  EXPECT_TRUE(standings.record_errors.empty());
  const host::Score& score = standings.pairs[0][1];
  std::cout << GetParam() << " vs gtp-rhino: +" << score.wins << " =" << score.draws << " -"
            << score.losses << ", discs " << score.discs_for << "-" << score.discs_against << "\n";
  for (size_t i = 0; i < standings.games.size(); ++i) {
    const host::GameRecord& game = standings.games[i];
    EXPECT_FALSE(game.forfeit) << game.black << "-" << game.white << ": " << game.forfeit->reason;
    EXPECT_TRUE(game::GameOver(game.final));
    std::string error;
    const auto final = host_test::ReplayRecordFile(dir.path(), i, game, &error);
    ASSERT_TRUE(final) << error;
    EXPECT_EQ(*final, game.final);
    EXPECT_TRUE(fs::exists(fs::path(dir.path()) / (host_test::RecordStem(i, game) + ".txt")));
  }
}

INSTANTIATE_TEST_SUITE_P(
    OurEngines, GtpRhinoMatch, testing::Values("Kite.rvs", "Otter.rvs", "Bramble.zug", "Ember.zug"),
    [](const testing::TestParamInfo<const char*>& info) {
      return std::string(info.param).substr(0, std::string(info.param).find('.'));
    });

}  // namespace
