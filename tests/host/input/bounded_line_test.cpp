#include "host/input/bounded_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using host::LineRead;

// Reads `input` to its end with a bound of 4, skipping over-long lines as a
// conversation does; "<long>" stands for each line that was refused.
std::vector<std::string> ReadAll(const std::string& input) {
  std::istringstream in(input);
  std::vector<std::string> seen;
  std::string line;
  for (;;) {
    const LineRead read = host::ReadBoundedLine(in, &line, 4);
    if (read == LineRead::kEnd) break;
    if (read == LineRead::kTooLong) {
      host::SkipRestOfLine(in);
      seen.push_back("<long>");
    } else {
      seen.push_back(line);
    }
  }
  return seen;
}

TEST(BoundedLine, SplitsStripsAndRefusesOverLongLines) {
  const struct {
    std::string input;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"\n", {""}},
      {"ab\ncd", {"ab", "cd"}},
      {"ab\r\ncd\r\n", {"ab", "cd"}},
      {"abcd\nabcd\r\n", {"abcd", "abcd"}},  // exactly the bound, with or without "\r"
      {"abcde\nxy\n", {"<long>", "xy"}},     // one over, ended by "\n"
      {"abcde", {"<long>"}},                 // one over, at the end of input
      {"abcdefghij\nxy", {"<long>", "xy"}},  // far over
      {std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadAll(c.input), c.lines) << "input: " << c.input;
  }
}

TEST(BoundedLine, StopsAtTheBoundWithoutReadingTheRest) {
  std::istringstream in(std::string(100, 'z') + "\nnext\n");
  std::string line;
  EXPECT_EQ(host::ReadBoundedLine(in, &line, 10), LineRead::kTooLong);
  EXPECT_TRUE(line.empty());
  EXPECT_EQ(in.tellg(), 11);  // the bound plus one character, no more
}

}  // namespace
