// Loads the built Ember.zug with dlopen, as a zug host does.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "encoding/shift_jis.h"
#include "game/game_board.h"
#include "host/plugins/zug_codec.h"
#include "tests/support/loaded_plugin.h"
#include "tests/support/pseudo_terminal.h"
#include "zug/zug_interface.h"

namespace {

// Needs no settings and no start-up call: Ember has no zug_init, so the tests call its exports
// directly once SetUp has found all four.
class EmberPlugin : public testing::Test {
 protected:
  void SetUp() override {
    const std::string path = std::string(PLUGIN_DIR) + "/Ember.zug";
    ASSERT_EQ(plugin_.Load(path), "");
    version_ = plugin_.Export<ZugVersionFunction>("zug_version");
    name_ = plugin_.Export<ZugNameFunction>("zug_name");
    about_ = plugin_.Export<ZugAboutFunction>("zug_about");
    think_ = plugin_.Export<ZugThinkFunction>("zug_think");
    ASSERT_NE(version_, nullptr);
    ASSERT_NE(name_, nullptr);
    ASSERT_NE(about_, nullptr);
    ASSERT_NE(think_, nullptr);
  }

  // The pointers below lead into this library and are usable only while it stays loaded.
  test_support::LoadedPlugin plugin_;
  ZugVersionFunction version_ = nullptr;
  ZugNameFunction name_ = nullptr;
  ZugAboutFunction about_ = nullptr;
  ZugThinkFunction think_ = nullptr;
};

TEST_F(EmberPlugin, ExportsOnlyTheFourCalls) {
  // Covers the optional zug calls as well as internal names, so a symbol that becomes visible by
  // accident is noticed.
  for (const char* absent : {"zug_setup", "zug_init", "zug_finish", "DllMain", "MinimaxSearch",
                             "EvaluateNode", "MessageBoxA"}) {
    EXPECT_FALSE(plugin_.Exports(absent)) << absent;
  }
}

TEST_F(EmberPlugin, AnswersVersionAndName) {
  for (int call = 0; call < 2; ++call) {
    EXPECT_EQ(version_(), 101);
    EXPECT_EQ(encoding::Cp932ToUtf8(name_()), "灯火");
  }
  // On two char pointers EXPECT_EQ compares addresses, not text, so this asks for the same storage
  // on both calls.
  EXPECT_EQ(name_(), name_());  // a constant
}

TEST_F(EmberPlugin, AboutShowsTheMessageBoxAndReturnsOk) {
  test_support::PseudoTerminal terminal;
  ASSERT_TRUE(terminal.ok());
  // The key press has to be queued first: about_ runs on this same thread, so nothing could type
  // an answer while the box is open.
  ASSERT_TRUE(terminal.Type("\n"));
  EXPECT_EQ(about_(nullptr), IDOK);
  const std::string screen = terminal.Screen();
  EXPECT_NE(screen.find("ﾊﾞｰｼﾞｮﾝ情報 - 灯火"), std::string::npos) << screen;
  EXPECT_NE(screen.find("灯火 Version 1.01"), std::string::npos) << screen;
  EXPECT_NE(screen.find("[i]"), std::string::npos) << screen;  // information icon
}

TEST_F(EmberPlugin, AlwaysWritesTheMove) {
  uint8_t board[64];
  host::ToZugBoard(game::StartPosition(), board, 1, 2);
  int32_t x = -7;
  int32_t y = -9;
  const char* remark = think_(0, board, 2, 1, &x, &y);
  // Coordinates count from 0, so x = 2 is column c and y = 3 is row 4.
  EXPECT_EQ(x, 2);  // c4
  EXPECT_EQ(y, 3);
  // With a start position of 0, rfind can match only at the very beginning, which makes this a
  // prefix test. The score after it is left open.
  EXPECT_EQ(std::string(remark).rfind("STATE(", 0), 0u) << remark;

  // A finished game: no move, and both coordinates are still written.
  game::Position finished;
  // Two lone discs in opposite corners touch nothing, so neither side can capture.
  finished.black = game::SquareBit(0);
  finished.white = game::SquareBit(63);
  host::ToZugBoard(finished, board, 1, 2);
  // Put back to off-board values that differ from -1, so that the -1 expected below must come from
  // this call.
  x = -7;
  y = -9;
  EXPECT_STREQ(think_(0, board, 2, 1, &x, &y), "STATE(-9936)");
  EXPECT_EQ(x, -1);
  EXPECT_EQ(y, -1);
}

}  // namespace
