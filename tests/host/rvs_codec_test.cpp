/*
 * Checks how host::ParseMoveReply splits a reply of the form square|remark|score, first on replies
 * it must understand, including those without a playable square, then on text it must call
 * malformed.
 */
#include "host/plugins/rvs_codec.h"

#include <gtest/gtest.h>

namespace {

using Kind = host::MoveReply::Kind;

TEST(MoveReply, ReadsMovesAndTheAnswersThatAreNotMoves) {
  struct Case {
    std::string reply;
    Kind kind;
    int square;
    std::string remark;
    double score;
  };
  // Squares count along the rows from A1 = 0, so D3 is 2 * 8 + 3 = 19. In the C4 case the score
  // must be read after the last bar, as the remark itself contains one.
  const Case cases[] = {
      {"D3|ok|1.500000", Kind::kMove, 19, "ok", 1.5},
      {"d3|ok|1.500000", Kind::kMove, 19, "ok", 1.5},
      {"A1||-9999.000000", Kind::kMove, 0, "", -9999.0},
      {"H8|The end!!|0.000000", Kind::kMove, 63, "The end!!", 0.0},
      // A Shift-JIS remark whose second byte is '|' (0x7C).
      {"C4|\x83\x7C\x83\x93|99.989998", Kind::kMove, 26, "\x83\x7C\x83\x93", 99.989998},
      {"@0||0.000000", Kind::kRejected, -1, "", 0.0},
      {"?0|\x82\xd3|0.000000", Kind::kNoMove, -1, "\x82\xd3", 0.0},
      {"I1|x|0.000000", Kind::kOffBoard, -1, "x", 0.0},
      {"A9|x|0.000000", Kind::kOffBoard, -1, "x", 0.0},
      {"A0|x|0.000000", Kind::kOffBoard, -1, "x", 0.0},
  };
  for (const Case& c : cases) {
    const host::MoveReply r = host::ParseMoveReply(c.reply);
    EXPECT_EQ(r.kind, c.kind) << c.reply;
    EXPECT_EQ(r.square, c.square) << c.reply;
    EXPECT_EQ(r.remark, c.remark) << c.reply;
    EXPECT_DOUBLE_EQ(r.score, c.score) << c.reply;
  }
}

TEST(MoveReply, RejectsTextThatIsNotAReply) {
  // "D" and "D3x" fail on the length of the square, and the trailing space shows that the score
  // must use up the text.
  for (const char* text : {"", "hello", "D3", "D3|ok", "D|ok|0.0", "D3x|ok|0.0", "D3|ok|zero",
                           "D3|ok|1.0 ", "|x|1.0"}) {
    EXPECT_EQ(host::ParseMoveReply(text).kind, Kind::kMalformed) << text;
  }
}

}  // namespace
