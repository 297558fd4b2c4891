// Our own NBoard and GTP adapters as external peers: `reversi gtp Kite.rvs`
// and `reversi nboard Kite.rvs`, started through the gtp: and nboard:
// players, play the plug-in Kite.  Kite is deterministic (fixed depth, no
// clock), so every game must be move for move the game of Kite against
// itself: any square lost or changed on the way through the adapter and the
// player shows as a different game.
#include <gtest/gtest.h>

#include "host/lineup/player_kinds.h"
#include "host/lineup/player_names.h"
#include "host/match/openings.h"
#include "host/match/round_robin.h"

namespace {

std::string KitePath() { return std::string(PLUGIN_DIR) + "/Kite.rvs"; }

host::Standings KiteAgainst(const std::string& opponent) {
  host::RoundRobinOptions options;
  options.games_per_pairing = 4;  // two openings, each with both colours
  options.pool.jobs = 2;
  options.pool.time_limit = 60.0;  // far beyond Kite's need: only a hang trips it
  const std::vector<host::Line> lines = host::BuiltInLines();
  options.openings.assign(lines.begin(), lines.begin() + 2);
  std::vector<host::PlayerSpec> players;
  for (const std::string& text : {KitePath(), opponent}) {
    std::string error;
    const std::optional<host::PlayerSpec> player = host::ReadPlayerText(text, &error);
    EXPECT_TRUE(player) << error;
    if (player) players.push_back(*player);
  }
  return host::RunRoundRobin(host::LabelPlayers(players), options);
}

class AdapterPeer : public testing::TestWithParam<const char*> {};

TEST_P(AdapterPeer, PlaysKitesOwnGamesWithBothColours) {
  static const host::Standings reference = KiteAgainst(KitePath());
  ASSERT_EQ(reference.games.size(), 4u);
  // Single quotes: the adapter's command line is split into words like a shell's.
  const std::string peer =
      std::string(GetParam()) + ":'" + REVERSI_BINARY + "' " + GetParam() + " '" + KitePath() + "'";
  const host::Standings standings = KiteAgainst(peer);
  ASSERT_EQ(standings.games.size(), reference.games.size());
  for (size_t i = 0; i < standings.games.size(); ++i) {
    const host::GameRecord& game = standings.games[i];
    const std::string name = game.black + "-" + game.white;
    EXPECT_FALSE(game.forfeit) << name << ": " << game.forfeit->reason;
    EXPECT_TRUE(game::GameOver(game.final)) << name;
    EXPECT_EQ(game.start, reference.games[i].start) << name;
    EXPECT_EQ(game.Squares(), reference.games[i].Squares()) << name;
    EXPECT_EQ(game.final, reference.games[i].final) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(OurAdapters, AdapterPeer, testing::Values("gtp", "nboard"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

}  // namespace
