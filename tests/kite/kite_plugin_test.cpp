// Kite.rvs loaded as a host loads it: its RvsThink replies against the plain
// searches on positions of every search band.
#include <gtest/gtest.h>

#include <string>

#include "game/game_board.h"
#include "host/plugins/rvs_codec.h"
#include "rvs/rvs_interface.h"
#include "tests/kite/kite_reference_reply.h"
#include "tests/support/loaded_plugin.h"
#include "tests/support/random_games.h"

namespace {

TEST(KitePlugin, RepliesAsThePlainSearch) {
  test_support::LoadedPlugin plugin;
  ASSERT_EQ(plugin.Load(std::string(PLUGIN_DIR) + "/Kite.rvs"), "");
  const auto think = plugin.Export<RvsThinkFunction>("RvsThink");
  ASSERT_NE(think, nullptr);
  for (int empties : {0, 1, 2, 5, 8, 10, 11, 14, 20, 28, 29, 35, 50, 60}) {
    for (const game::Position& p :
         test_support::RandomPositionsWithEmpties(900 + empties, 6, empties)) {
      for (bool star : {true, false}) {
        const std::string text = host::ToPositionString(p, star);
        EXPECT_EQ(std::string(think(0, text.c_str())), kite_test::ReferenceReply(text)) << text;
      }
    }
  }
  EXPECT_EQ(std::string(think(0, "*|short")), kite_test::ReferenceReply("*|short"));
}

}  // namespace
