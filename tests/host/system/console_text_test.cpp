// The console's text on Windows: what may be written of a buffer, and the
// line ends of what is typed.
#include "host/system/console_text.h"

#include <gtest/gtest.h>

TEST(ConsoleText, WritesUpToTheLastWholeCharacter) {
  const std::string remark = "ムーノ ポン!";  // three bytes a letter
  const struct {
    std::string bytes;
    size_t whole;
  } cases[] = {
      {"", 0},
      {"abc", 3},
      {remark, remark.size()},
      {remark.substr(0, 1), 0},  // ム cut after one byte
      {remark.substr(0, 2), 0},
      {remark.substr(0, 4), 3},
      {"a\xC3", 1},                 // ü cut
      {"\xF0\x9F\x82", 0},          // a four-byte character cut
      {"\xF0\x9F\x82\xA1", 4},      // and whole
      {"\x80\x80\x80\x80\x80", 5},  // stray continuation bytes
      {"x\xFF", 2},                 // a byte no character starts with
      {"\xE3\x83\xA0\xE3\x83", 3},  // ム, then ー cut
  };
  for (const auto& c : cases) {
    EXPECT_EQ(host::WholeUtf8Prefix(c.bytes), c.whole) << testing::PrintToString(c.bytes);
  }
}

TEST(ConsoleText, TypedLinesEndInNewlines) {
  EXPECT_EQ(host::ConsoleLineEnds("f5\r\n"), "f5\n");
  EXPECT_EQ(host::ConsoleLineEnds("a\r\nb\r\n"), "a\nb\n");
  EXPECT_EQ(host::ConsoleLineEnds("lone\rcr\n"), "lone\rcr\n");
  EXPECT_EQ(host::ConsoleLineEnds("end\r"), "end\r");
}
