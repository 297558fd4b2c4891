/*
 * Tests both directions of the rvs text protocol: position strings parsed into a side and a board,
 * and moves formatted into reply strings. Parsing reports success as 1 and refusal as 0, and a
 * refused string must leave both outputs as they were. Formatting returns a pointer to one shared
 * buffer, so each reply has to be checked or copied before the next one is made.
 */
#include "rvs/rvs_protocol.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "encoding/shift_jis.h"

namespace {

// An empty board. With the side and the separator in front it makes 66 characters, the shortest
// string the parser accepts.
const std::string kSquares64(64, '-');

RvsBoard Sentinel() {
  RvsBoard b;
  std::memset(b.cells, 42, sizeof b.cells);
  return b;
}

// The cases break the length, the side or the separator one at a time. Side 7 and a board of 42s
// are values no parse would store, so they expose a write made before the refusal.
TEST(ParsePositionString, RejectsAndLeavesSideAndBoardUntouched) {
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"65 characters", "*|" + kSquares64.substr(1)},
      {"empty", ""},
      {"letter O as side", "O|" + kSquares64},
      {"space as side", " |" + kSquares64},
      {"'-' as side", "-|" + kSquares64},
      {"no separator", "**" + kSquares64},
      {"separator elsewhere", "* |" + kSquares64},
  };
  for (const auto& c : cases) {
    int8_t side = 7;
    RvsBoard board = Sentinel();
    EXPECT_EQ(ParsePositionString(c.text.c_str(), &side, &board), 0) << c.name;
    EXPECT_EQ(side, 7) << c.name;
    EXPECT_EQ(std::memcmp(board.cells, Sentinel().cells, sizeof board.cells), 0) << c.name;
  }
  // Null is tried apart from the table, whose std::string texts cannot hold it.
  int8_t side = 7;
  RvsBoard board = Sentinel();
  EXPECT_EQ(ParsePositionString(nullptr, &side, &board), 0);
  EXPECT_EQ(side, 7);
}

TEST(ParsePositionString, SideCharacter) {
  int8_t side = 0;
  RvsBoard board;
  ASSERT_EQ(ParsePositionString(("*|" + kSquares64).c_str(), &side, &board), 1);
  EXPECT_EQ(side, 1);
  ASSERT_EQ(ParsePositionString(("0|" + kSquares64).c_str(), &side, &board), 1);
  EXPECT_EQ(side, -1);
}

TEST(ParsePositionString, ReadsSquaresIntoTheirIndicesAndIgnoresTheRest) {
  std::string text = "*|" + kSquares64 + "*0*0";  // 70 characters: the tail is ignored
  // Square n, counted from 0 by rows, stands at text[n + 2]: text[10] is square 8, A2, which goes
  // to cell 19.
  text[2] = '*';                                  // A1
  text[9] = '0';                                  // H1
  text[10] = '*';                                 // A2
  text[65] = '0';                                 // H8
  text[30] = '.';                                 // other characters read as empty
  text[31] = 'x';
  int8_t side;
  // The parser must fill in the walls and empty squares itself, since the comparison below spans
  // the whole array and would catch a leftover 42.
  RvsBoard board = Sentinel();
  ASSERT_EQ(ParsePositionString(text.c_str(), &side, &board), 1);

  RvsBoard expected;
  ResetBoard(&expected);
  expected.cells[10] = 1;
  expected.cells[17] = -1;
  expected.cells[19] = 1;
  expected.cells[80] = -1;
  EXPECT_EQ(std::memcmp(board.cells, expected.cells, sizeof board.cells), 0);
}

// Scores are held within -9999 and 9999, then printed with six decimals, where float rounding
// shows: 99.99f becomes 99.989998. The column is not checked but only added to the letter before
// A, so -1 gives '?'.
TEST(FormatMoveReply, PrintsAndClampsTheScore) {
  const struct {
    int column, row;
    const char* remark;
    float score;
    const char* expected;
  } cases[] = {
      {4, 3, "pon", 1.5f, "D3|pon|1.500000"},    {8, 8, "The end!!", 0.0f, "H8|The end!!|0.000000"},
      {1, 1, "", 10000.0f, "A1||9999.000000"},   {1, 1, "", -10000.5f, "A1||-9999.000000"},
      {1, 1, "", 9999.0f, "A1||9999.000000"},    {1, 1, "", -9999.0f, "A1||-9999.000000"},
      {1, 1, "", -0.01f, "A1||-0.010000"},       {1, 1, "", 99.99f, "A1||99.989998"},
      {-1, 0, "x", -100.0f, "?0|x|-100.000000"},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(FormatMoveReply(c.column, c.row, c.remark, c.score), c.expected);
  }
}

TEST(FormatMoveReply, JapaneseRemarkPassesThroughAsShiftJis) {
  // The bytes are Shift-JIS already; the formatter must not touch them, and only the check
  // converts them. The '!' ends the last hex escape because it is no hex digit.
  const char* pon = "\x83\x7c\x83\x93!";  // ポン!
  const std::string reply = FormatMoveReply(4, 3, pon, 1.5f);
  EXPECT_EQ(encoding::Cp932ToUtf8(reply), "D3|ポン!|1.500000");
}

TEST(FormatMoveReply, OverlongRemarkStaysInsideTheBuffer) {
  const std::string remark(1000, 'r');
  const char* reply = FormatMoveReply(1, 1, remark.c_str(), 5.0f);
  // The reply is cut to fill the buffer exactly, with the last byte kept for the terminating null.
  EXPECT_EQ(std::strlen(reply), static_cast<size_t>(kReplyBufferSize - 1));
}

TEST(FormatMoveReply, ReusesOneBuffer) {
  const char* first = FormatMoveReply(1, 1, "a", 0.0f);
  const char* second = FormatMoveReply(2, 2, "b", 0.0f);
  EXPECT_EQ(first, second);
  // Read through the first pointer, which now shows the second reply.
  EXPECT_STREQ(first, "B2|b|0.000000");
}

// '@' comes just before 'A' in ASCII, so the text reads as column 0, row 0, which no real square
// has.
TEST(FormatRejectedReply, IsNotAMove) { EXPECT_STREQ(FormatRejectedReply(), "@0||0.000000"); }

}  // namespace
