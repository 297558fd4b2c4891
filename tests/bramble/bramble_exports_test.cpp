// The zug exports of Bramble, linked directly.
#include <gtest/gtest.h>

#include <ctime>

#include "bramble/bramble_registry.h"
#include "bramble/bramble_settings.h"
#include "encoding/shift_jis.h"
#include "rng/draw_random.h"
#include "tests/support/temporary_config.h"
#include "zug/zug_interface.h"

namespace {

// Reseeds the shared generator, so a draw to be compared must be taken before calling this.
int FirstDraw(uint32_t seed) {
  SeedRandom(seed);
  return DrawRandom();
}

TEST(BrambleExports, AnswerTheirConstants) {
  EXPECT_EQ(zug_version(), 101);
  EXPECT_STREQ(zug_name(), "Bramble");
  // Compares addresses, not text: repeated calls must return the same pointer.
  EXPECT_EQ(zug_name(), zug_name());
  zug_finish(0);
}

TEST(BrambleExports, StartUpSeedsTheGeneratorWithTheTime) {
  TemporaryConfig config;
  SeedRandom(1);
  const uint32_t before = static_cast<uint32_t>(std::time(nullptr));
  EXPECT_EQ(zug_init(77), 1);
  const uint32_t after = static_cast<uint32_t>(std::time(nullptr));
  const int draw = DrawRandom();
  bool matches = false;
  // The clock may tick during start-up, so each second from before to after is tried as the seed.
  for (uint32_t t = before; t <= after; ++t) matches |= draw == FirstDraw(t);
  EXPECT_TRUE(matches);
}

TEST(BrambleExports, StartUpLoadsTheStoredSettings) {
  TemporaryConfig config;
  Depth = 3;
  AllSettingDepth = 10;
  AllSettingForWinDepth = 12;
  ASSERT_EQ(SaveSettings(), 1);
  // Memory goes back to the defaults, so 3, 10 and 12 can only return by being loaded.
  Depth = kDefaultDepth;
  AllSettingDepth = kDefaultAllSettingDepth;
  AllSettingForWinDepth = kDefaultAllSettingForWinDepth;

  EXPECT_EQ(zug_init(0), 1);
  EXPECT_EQ(Depth, 3);
  EXPECT_EQ(AllSettingDepth, 10);
  EXPECT_EQ(AllSettingForWinDepth, 12);

  // The settings are globals that outlive this test, so later ones get the defaults again.
  Depth = kDefaultDepth;
  AllSettingDepth = kDefaultAllSettingDepth;
  AllSettingForWinDepth = kDefaultAllSettingForWinDepth;
}

TEST(BrambleExports, ThinkAnswersThroughTheExport) {
  uint8_t board[64] = {};
  // Bytes run column by column: d5 is 8*3 + 4 = 28.
  board[28] = board[35] = 1;  // d5, e4
  board[27] = board[36] = 2;  // d4, e5
  int32_t x = -1, y = -1;
  const char* remark = zug_think(0, board, 2, 1, &x, &y);
  ASSERT_NE(remark, nullptr);
  EXPECT_FALSE(encoding::Cp932ToUtf8(remark).empty());
  // Coordinates count from 0, so 2, 3 is c4; the starting -1 matches no opening.
  const bool opening =
      (x == 2 && y == 3) || (x == 3 && y == 2) || (x == 4 && y == 5) || (x == 5 && y == 4);
  EXPECT_TRUE(opening) << x << " " << y;
}

}  // namespace
