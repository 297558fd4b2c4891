// Loads the built Bramble.zug with dlopen, as a zug host does.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "bramble/bramble_registry.h"
#include "bramble/bramble_settings.h"
#include "bramble/bramble_think.h"
#include "encoding/shift_jis.h"
#include "game/game_board.h"
#include "host/plugins/rvs_codec.h"
#include "host/plugins/zug_codec.h"
#include "tests/support/loaded_plugin.h"
#include "tests/support/random_games.h"
#include "tests/support/temporary_config.h"
#include "zug/zug_interface.h"

namespace {

// Each test gets a newly built fixture, so SetUp loads the library and looks up the five exports
// before each test body. The same sources are also linked into this program, so the settings
// globals set here are not the plug-in's own; values reach it through the saved settings, which
// zug_init reads.
class BramblePluginTest : public testing::Test {
 protected:
  void SetUp() override {
    const std::string path = std::string(PLUGIN_DIR) + "/Bramble.zug";
    // Load answers with an error text, empty on success. A failed ASSERT in SetUp makes gtest skip
    // the test body, so no test calls through a null pointer.
    ASSERT_EQ(plugin_.Load(path), "");
    version_ = plugin_.Export<ZugVersionFunction>("zug_version");
    name_ = plugin_.Export<ZugNameFunction>("zug_name");
    think_ = plugin_.Export<ZugThinkFunction>("zug_think");
    init_ = plugin_.Export<ZugInitFunction>("zug_init");
    finish_ = plugin_.Export<ZugFinishFunction>("zug_finish");
    ASSERT_NE(version_, nullptr);
    ASSERT_NE(name_, nullptr);
    ASSERT_NE(think_, nullptr);
    ASSERT_NE(init_, nullptr);
    ASSERT_NE(finish_, nullptr);
  }

  // Members are built in order of declaration and destroyed in reverse, so the temporary settings
  // are in place before plugin_ exists and outlast it.
  TemporaryConfig config_;  // zug_init loads the settings: never the user's own

  // Asks for the side to move of `p` with the codes 1 (black) and 2 (white).
  std::string Think(const game::Position& p, int32_t* x, int32_t* y) {
    uint8_t board[64];
    host::ToZugBoard(p, board, 1, 2);
    const int own = p.to_move == game::Colour::Black ? 1 : 2;
    // The opponent's code goes before the own one, and 3 - own swaps 1 and 2. The remark arrives
    // as Shift-JIS and is converted so that it can be compared with the UTF-8 literals here.
    return encoding::Cp932ToUtf8(think_(0, board, 3 - own, own, x, y));
  }

  test_support::LoadedPlugin plugin_;
  ZugVersionFunction version_ = nullptr;
  ZugNameFunction name_ = nullptr;
  ZugThinkFunction think_ = nullptr;
  ZugInitFunction init_ = nullptr;
  ZugFinishFunction finish_ = nullptr;
};

TEST_F(BramblePluginTest, ExportsItsNameVersionAndStartUp) {
  EXPECT_EQ(version_(), 101);
  EXPECT_STREQ(name_(), "Bramble");
  EXPECT_EQ(init_(0), 1);
  EXPECT_EQ(init_(12345), 1);
  finish_(0);
  // Internal routines stay hidden.
  EXPECT_FALSE(plugin_.Exports("BrambleThink"));
  EXPECT_FALSE(plugin_.Exports("PlayAndFlip"));
  EXPECT_FALSE(plugin_.Exports("Depth"));
}

TEST_F(BramblePluginTest, AnswersLegalMovesWithItsRemarks) {
  const std::set<std::string> remarks = {"勝勢だ(^_^)",    "優勢です...",       "有利です",
                                         "互角だよ",       "不利です",          "劣勢です...",
                                         "敗勢です(~o~;)", "ここしかおけないね"};
  ASSERT_EQ(init_(0), 1);
  for (const game::Position& p : test_support::RandomPlayablePositions(808, 24)) {
    // Both values lie off the board, so a coordinate that is never written fails the range check
    // below.
    int32_t x = -7, y = -9;
    const std::string remark = Think(p, &x, &y);
    // This has to stop the test: the next check turns x and y into a bit position, which is
    // meaningful only for 0 to 7.
    ASSERT_TRUE(x >= 0 && x < 8 && y >= 0 && y < 8) << host::ToPositionString(p);
    EXPECT_TRUE(game::LegalMoves(p) & game::SquareBit(game::SquareIndex(x, y)))
        << host::ToPositionString(p);
    EXPECT_EQ(remarks.count(remark), 1u) << remark;
  }
}

TEST_F(BramblePluginTest, LeavesTheOutParametersWithoutAMove) {
  game::Position stuck;  // rows 1 to 4 black, h8 white: neither side can move
  // The low 32 bits are squares 0 to 31, the first four rows. Three empty rows separate them from
  // the white disc on square 63, so no disc has an opponent beside it to capture.
  stuck.black = 0xFFFFFFFFull;
  stuck.white = game::SquareBit(63);
  ASSERT_TRUE(game::GameOver(stuck));
  int32_t x = -7, y = -9;
  EXPECT_EQ(Think(stuck, &x, &y), "敗勢です(~o~;)");
  EXPECT_EQ(x, -7);
  EXPECT_EQ(y, -9);

  uint8_t empty_board[64] = {};  // 64 empty squares: refused
  EXPECT_EQ(encoding::Cp932ToUtf8(think_(0, empty_board, 2, 1, &x, &y)), "敗勢です(~o~;)");
  EXPECT_EQ(x, -7);
  EXPECT_EQ(y, -9);
  EXPECT_EQ(encoding::Cp932ToUtf8(think_(0, nullptr, 2, 1, &x, &y)), "敗勢です(~o~;)");
}

// With the exact read-ahead raised to 14 in the saved settings, the plug-in
// solves with its fast solver; the plain searches linked here (given the
// same settings) must give the same square and remark.
TEST_F(BramblePluginTest, SolvesLikeThePlainSearchesWithRaisedSettings) {
  // The order matters: set this program's globals, save them, then let init_ read the file into
  // the plug-in. BrambleThinkPlain uses the globals directly, so both sides search with equal
  // limits.
  Depth = 5;
  AllSettingDepth = 14;
  AllSettingForWinDepth = 14;
  ASSERT_EQ(SaveSettings(), 1);
  ASSERT_EQ(init_(0), 1);
  // Indexed by the number of empty squares; entries 0 and 1 are unused because the loop starts at
  // 2. The counts shrink from 40 to 2 because the cost of an exact search climbs steeply with each
  // further empty square.
  const int counts[] = {0, 0, 40, 40, 40, 40, 40, 40, 40, 40, 20, 10, 4, 2, 2};
  for (int empties = 2; empties <= 14; ++empties) {
    for (const game::Position& p :
         test_support::RandomPositionsWithEmpties(1400 + empties, counts[empties], empties)) {
      int32_t x = -1, y = -1;
      const std::string remark = Think(p, &x, &y);
      uint8_t board[64];
      host::ToZugBoard(p, board, 1, 2);
      const int own = p.to_move == game::Colour::Black ? 1 : 2;
      int32_t plain_x = -1, plain_y = -1;
      const std::string plain_remark =
          encoding::Cp932ToUtf8(BrambleThinkPlain(0, board, 3 - own, own, &plain_x, &plain_y));
      EXPECT_EQ(x, plain_x) << host::ToPositionString(p);
      EXPECT_EQ(y, plain_y) << host::ToPositionString(p);
      EXPECT_EQ(remark, plain_remark) << host::ToPositionString(p);
    }
  }
  // The globals belong to the whole test process and would otherwise carry the raised depths into
  // later tests.
  Depth = kDefaultDepth;
  AllSettingDepth = kDefaultAllSettingDepth;
  AllSettingForWinDepth = kDefaultAllSettingForWinDepth;
}

}  // namespace
