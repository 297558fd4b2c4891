// Loads the built Rvs plug-ins with dlopen, as a host does.
#include <gtest/gtest.h>

#include <string>

#include "encoding/shift_jis.h"
#include "game/game_board.h"
#include "host/plugins/rvs_codec.h"
#include "rvs/rvs_interface.h"
#include "tests/support/loaded_plugin.h"

namespace {

struct RvsPlugin {
  const char* file;
  const char* display_name;  // UTF-8 of the Shift-JIS name
  bool has_opening_book;
};

// gtest finds this overload through the namespace of RvsPlugin, so it has to stay beside the type.
// Without it a failure would print the parameter as raw bytes.
void PrintTo(const RvsPlugin& plugin, std::ostream* os) { *os << plugin.file; }

const RvsPlugin kRvsPlugins[] = {
    {"Otter.rvs", "Otter", false},
    {"Kite.rvs", "ムーノ", true},
};

// Each TEST_P below runs once for every row of kRvsPlugins: four tests and two plug-ins make eight
// runs.
class RvsPluginTest : public testing::TestWithParam<RvsPlugin> {
 protected:
  void SetUp() override {
    const std::string path = std::string(PLUGIN_DIR) + "/" + GetParam().file;
    ASSERT_EQ(plugin_.Load(path), "");
    think_ = plugin_.Export<RvsThinkFunction>("RvsThink");
    info_ = plugin_.Export<RvsInfoFunction>("RvsInfo");
    version_ = plugin_.Export<RvsVersionFunction>("RvsVersion");
    ASSERT_NE(think_, nullptr);
    ASSERT_NE(info_, nullptr);
    ASSERT_NE(version_, nullptr);
  }

  test_support::LoadedPlugin plugin_;
  RvsThinkFunction think_ = nullptr;
  RvsInfoFunction info_ = nullptr;
  RvsVersionFunction version_ = nullptr;
};

TEST_P(RvsPluginTest, ExportsAnswerTheirConstants) {
  EXPECT_EQ(version_(), 103);
  EXPECT_EQ(encoding::Cp932ToUtf8(info_()), GetParam().display_name);
  // The opening book call is optional, which is why SetUp does not demand it; here a null pointer
  // is the right answer for Otter.
  auto book = plugin_.Export<RvsClientOpeningBookFunction>("RvsClientOpeningBook");
  EXPECT_EQ(book != nullptr, GetParam().has_opening_book);
  if (book) EXPECT_EQ(book(), 1);
  // Internal routines stay hidden.
  EXPECT_FALSE(plugin_.Exports("ParsePositionString"));
  EXPECT_FALSE(plugin_.Exports("PlayMove"));
}

TEST_P(RvsPluginTest, AnswersALegalMoveOnTheStart) {
  const std::string start = host::ToPositionString(game::StartPosition());
  const std::string reply = think_(12345, start.c_str());
  ASSERT_GE(reply.size(), 2u) << reply;
  std::string square = reply.substr(0, 2);
  // Replies name the column in upper case. Setting bit 0x20 lowers an ASCII letter, so D (0x44)
  // becomes d (0x64), and leaves one already in lower case as it is.
  square[0] = static_cast<char>(square[0] | 0x20);
  const int index = game::ParseSquare(square);
  // A negative index means the text was no square; stop before it is used as a bit position.
  ASSERT_GE(index, 0) << reply;
  EXPECT_TRUE(game::LegalMoves(game::StartPosition()) & game::SquareBit(index)) << reply;
}

TEST_P(RvsPluginTest, ReplyBufferLivesUntilTheNextCall) {
  const std::string start = host::ToPositionString(game::StartPosition());
  const char* first = think_(0, start.c_str());
  // Copied at once, because the later think_ call overwrites the characters first points to.
  const std::string first_text = first;
  const char* name = info_();
  EXPECT_EQ(version_(), 103);
  EXPECT_EQ(first_text, first);  // other exports leave the reply alone
  EXPECT_EQ(std::string(name), info_());

  const char* second = think_(0, "*|bad");
  // Compares the two addresses, whereas the checks above compare text.
  EXPECT_EQ(second, first);  // one buffer, overwritten by the next call
  EXPECT_STREQ(second, "@0||0.000000");
}

TEST_P(RvsPluginTest, RejectsBadPositionStrings) {
  EXPECT_STREQ(think_(0, nullptr), "@0||0.000000");
  EXPECT_STREQ(think_(0, ""), "@0||0.000000");
  // The length is right here; only the side is wrong, a letter O in place of the digit 0.
  EXPECT_STREQ(think_(0, ("O|" + std::string(64, '-')).c_str()), "@0||0.000000");
}

INSTANTIATE_TEST_SUITE_P(Built, RvsPluginTest, testing::ValuesIn(kRvsPlugins),
                         [](const auto& info) {
                           // gtest allows only letters, digits and underscores in a test name, so
                           // the name is cut at the dot: Otter.rvs becomes Otter.
                           std::string name = info.param.file;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
