// zug_setup and zug_about of the built plug-in, loaded as a host loads it: the
// dialogs must find their templates through the library's own module handle.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/loaded_plugin.h"
#include "tests/support/pseudo_terminal.h"
#include "tests/support/temporary_config.h"
#include "zug/zug_interface.h"

namespace {

using test_support::PseudoTerminal;

// Loads the built library anew for each test and looks up both entry points before the test body
// runs. Load returns an empty string on success, so a failure prints its message. The two pointers
// lead into the loaded library, so they are used only while plugin_ lives.
class DialogPluginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(plugin_.Load(BRAMBLE_DIALOGS_PLUGIN), "");
    setup_ = plugin_.Export<ZugSetupFunction>("zug_setup");
    about_ = plugin_.Export<ZugAboutFunction>("zug_about");
    ASSERT_NE(setup_, nullptr);
    ASSERT_NE(about_, nullptr);
  }

  test_support::LoadedPlugin plugin_;
  ZugSetupFunction setup_ = nullptr;
  ZugAboutFunction about_ = nullptr;
};

TEST_F(DialogPluginTest, SetupShowsTheSettingsDialogAndSavesOnOk) {
  TemporaryConfig config;
  PseudoTerminal terminal;
  ASSERT_TRUE(terminal.ok());
  // Item 1 is the depth field, 4 its new text, and the last empty line presses the default button,
  // OK.
  terminal.Type("1\n4\n\n");
  EXPECT_EQ(setup_(nullptr), 1);
  const std::string screen = terminal.Screen();
  // The dialog was first drawn before the edit, so the screen still shows the default 5.
  EXPECT_NE(screen.find("探索する深さ [5] (1)"), std::string::npos) << screen;
  EXPECT_TRUE(std::filesystem::exists(config.CurrentUser() / "Software/Larchwood/ZUG/Bramble.key"));
}

TEST_F(DialogPluginTest, AboutShowsTheAboutDialog) {
  PseudoTerminal terminal;
  ASSERT_TRUE(terminal.ok());
  terminal.Type("\n");
  EXPECT_EQ(about_(nullptr), 1);
  EXPECT_NE(terminal.Screen().find("ﾊﾞｰｼﾞｮﾝ情報 - Bramble"), std::string::npos);
}

}  // namespace
