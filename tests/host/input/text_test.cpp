// The text helpers every reader of lines shares: each case is a spelling a
// person, a GUI, an engine program or a file has been seen to send.
#include "host/input/text.h"

#include <gtest/gtest.h>

#include "host/input/read_number.h"

namespace {

TEST(Text, TrimLowerAndWords) {
  EXPECT_EQ(host::Trim(" \t f5 d6\r\n"), "f5 d6");
  EXPECT_EQ(host::Trim(" \t\r\n"), "");
  EXPECT_EQ(host::Lower("F5 Pass Ä"), "f5 pass Ä");  // UTF-8 bytes are left alone
  EXPECT_EQ(host::Words("  === F5/1.5\t0.2  "), (std::vector<std::string>{"===", "F5/1.5", "0.2"}));
  EXPECT_TRUE(host::Words(" \t ").empty());
}

TEST(Text, PassTokensInEverySpelling) {
  for (const char* pass : {"PA", "pa", "pass", "PASS", "Pass", "--"}) {
    EXPECT_TRUE(host::IsPassToken(pass)) << pass;
  }
  for (const char* other : {"", "p", "pas", "-", "---", "f5", " pa"}) {
    EXPECT_FALSE(host::IsPassToken(other)) << other;
  }
}

TEST(ReadNumber, EachReaderTakesTheWholeTextOrNothing) {
  EXPECT_EQ(host::ReadNumberIn("60", 1, 60), 60);
  EXPECT_FALSE(host::ReadNumberIn("61", 1, 60));
  EXPECT_FALSE(host::ReadNumberIn("+4", 1, 60));  // people's numbers have no sign
  EXPECT_EQ(host::ReadWholeNumber("+12"), 12);
  EXPECT_EQ(host::ReadWholeNumber("-3"), -3);
  for (const char* bad : {"", "+", "1.0", "12 ", "0x10"}) {
    EXPECT_FALSE(host::ReadWholeNumber(bad)) << bad;
  }
  EXPECT_EQ(host::ReadDecimalNumber("0."), 0.0);
  EXPECT_EQ(host::ReadDecimalNumber("+2.5"), 2.5);
  for (const char* bad : {"", "1e3", "inf", "nan", "2.5s"}) {
    EXPECT_FALSE(host::ReadDecimalNumber(bad)) << bad;
  }
  EXPECT_EQ(host::ReadAnyNumber("-1.5e1"), -15.0);
  EXPECT_FALSE(host::ReadAnyNumber(""));
  EXPECT_FALSE(host::ReadAnyNumber("1.5/"));
}

// A mistyped command or engine name is answered with the one it most likely meant.
TEST(Nearest, GuessesOnlyWhatATypoExplains) {
  const std::vector<std::string> commands = {"think", "play", "match", "tournament", "serve"};
  const std::vector<std::string> engines = {"Bramble", "Ember", "Kite", "Otter"};
  struct Case {
    std::string typed;
    const std::vector<std::string>& candidates;
    std::string nearest;
  } cases[] = {
      {"thnk", commands, "think"},    // a letter dropped
      {"thinkk", commands, "think"},  // one added
      {"mtach", commands, "match"},   // two swapped
      {"Serve", commands, ""},        // itself, in another case
      {"xyzzy", commands, ""},        // nothing near
      {"Kitee", engines, "Kite"},
      {"kiet", engines, "Kite"},
      {"EMBR", engines, "Ember"},
      {"Ot", engines, ""},  // too short to guess from
      {"tournamnt", commands, "tournament"},
  };
  for (const Case& c : cases) EXPECT_EQ(host::Nearest(c.typed, c.candidates), c.nearest) << c.typed;
}

}  // namespace
