// The table of player kinds: every kind is there once, labels, describes and
// opens its own players; a player travels to a game process as itself.
#include "host/lineup/player_kinds.h"

#include <gtest/gtest.h>

#include <set>

#include "host/engine_programs/engine_program.h"
#include "host/match/game_pool.h"
#include "host/plugins/plugin_player.h"
#include "host_test_support.h"

namespace {

TEST(PlayerKinds, EachKindOnceAndEachSpecFindsItsRow) {
  std::set<std::string> names;
  for (const host::PlayerKind* kind : host::PlayerKinds()) {
    EXPECT_TRUE(names.insert(kind->name).second) << kind->name;
    EXPECT_TRUE(kind->label && kind->open && kind->describe) << kind->name;
  }
  EXPECT_EQ(names, (std::set<std::string>{"plug-in", "gtp", "nboard"}));
  const struct {
    host::PlayerSpec player_spec;
    std::string label;
    std::string interface;
    host::ValueReport::Carrier values;
  } cases[] = {
      {host::PluginSpec(host_test::OtterPath()), "Otter", "Rvs", host::ValueReport::Carrier::kNone},
      {host::PluginSpec(std::string(PLUGIN_DIR) + "/Ember.zug"), "Ember", "zug",
       host::ValueReport::Carrier::kStateRemark},
      {host_test::Player("gtp:/usr/games/gtp-rhino --level 3"), "gtp-rhino-3", "GTP",
       host::ValueReport::Carrier::kNone},
      {host_test::Player("nboard[name=Mine,depth=4]:edax -nboard"), "Mine", "NBoard",
       host::ValueReport::Carrier::kScore},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(host::KindLabel(c.player_spec), c.label) << c.player_spec.source;
    std::string error;
    // A program is described without being started: these are not installed.
    const std::optional<host::PlayerFacts> facts = host::DescribePlayer(c.player_spec, &error);
    ASSERT_TRUE(facts) << c.player_spec.source << ": " << error;
    EXPECT_EQ(facts->interface, c.interface) << c.player_spec.source;
    EXPECT_EQ(facts->values.carrier, c.values) << c.player_spec.source;
  }
}

TEST(PlayerKinds, OpeningFailuresNameThePlayer) {
  host::PlayerSpec unknown = host::PluginSpec("/x/Kite.rvs");
  unknown.kind = "ugi";
  const struct {
    host::PlayerSpec player_spec;
    std::string error_start;
  } cases[] = {
      {unknown, "/x/Kite.rvs: no player of the kind \"ugi\""},
      {host_test::Player("gtp:/nonexistent/engine"), "gtp:/nonexistent/engine: cannot run"},
      {host_test::Player("gtp[dir=/nonexistent]:x"),
       "gtp[dir=/nonexistent]:x: the working directory /nonexistent is not a folder"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(host::OpenPlayer(c.player_spec, {}, &error)) << c.player_spec.source;
    EXPECT_EQ(error.rfind(c.error_start, 0), 0u) << error;
  }
  std::string error;
  EXPECT_FALSE(host::DescribePlayer(unknown, &error));
  EXPECT_EQ(error.rfind("/x/Kite.rvs: no player of the kind", 0), 0u) << error;
}

// Labels are made unique once, and labelling again changes nothing.
TEST(PlayerKinds, RepeatsAreNumberedOnce) {
  const std::vector<host::PlayerSpec> players =
      host_test::Lineup({host_test::OtterPath(), host_test::OtterPath(), "gtp[name=Otter]:x"});
  ASSERT_EQ(players.size(), 3u);
  EXPECT_EQ(players[0].label, "Otter");
  EXPECT_EQ(players[1].label, "Otter#2");
  EXPECT_EQ(players[2].label, "Otter#3");
  const std::vector<host::PlayerSpec> again = host::LabelPlayers(players);
  for (size_t i = 0; i < players.size(); ++i) EXPECT_EQ(again[i].label, players[i].label);
}

// The game process gets the player itself: every field, a folder with any
// character, the GTP clock.
TEST(PlayerKinds, APlayerTravelsToTheGameProcessWhole) {
  host::EngineProgram program;
  program.protocol = host::EngineProgram::Protocol::kGtp;
  program.command = "python3 'fake gtp.py' good";
  program.name = "Here";
  program.time_settings = std::array<int, 3>{300, 5, 1};
  program.dir = "/tmp/engines, v2]";
  host::GameOrder order;
  order.task.black = host::ProgramSpec(program);
  order.task.white = host::PluginSpec(host_test::OtterPath());
  order.task.white.label = "Otter#2";
  order.time_limit = 1.5;
  const std::optional<host::GameOrder> back = host::Decode<host::GameOrder>(host::Encode(order));
  ASSERT_TRUE(back);
  const host::PlayerSpec& black = back->task.black;
  EXPECT_EQ(black.kind, "gtp");
  EXPECT_EQ(black.label, "Here");
  EXPECT_EQ(black.source, order.task.black.source);
  EXPECT_EQ(black.program.command, program.command);
  EXPECT_EQ(black.program.name, "Here");
  EXPECT_EQ(black.program.time_settings, program.time_settings);
  EXPECT_FALSE(black.program.depth);
  EXPECT_EQ(black.program.dir, program.dir);
  EXPECT_EQ(back->task.white.kind, "plug-in");
  EXPECT_EQ(back->task.white.plugin, host_test::OtterPath());
  EXPECT_EQ(back->task.white.label, "Otter#2");
  EXPECT_EQ(back->time_limit, 1.5);
}

}  // namespace
