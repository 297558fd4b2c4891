/*
 * Pins how positions are encoded for the Rvs and zug interfaces and how the answers become moves
 * or failures. An Rvs reply is first parsed on its own into kind, square, remark and score;
 * judging then sets it against a position, so a well-formed move can still be illegal. A zug
 * answer is a column and a row, judged the same way. Squares count row by row from a1 = 0, and the
 * failures here carry square -1.
 */
#include <gtest/gtest.h>

#include "host/plugins/rvs_codec.h"
#include "host/plugins/zug_codec.h"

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
  // Row times 8 plus column gives the square: D3 is 2 * 8 + 3 = 19, C4 is 3 * 8 + 2 = 26. A1 to H8
  // are moves, while I1 or A9 still has the shape of a reply and keeps its remark. Ending the
  // remark at the next bar would cut the Shift-JIS one and spoil the score.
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
  // These break the shape itself: a missing bar, a square that is not exactly two characters, or a
  // score that is not wholly a number, even by one trailing space.
  for (const char* text : {"", "hello", "D3", "D3|ok", "D|ok|0.0", "D3x|ok|0.0", "D3|ok|zero",
                           "D3|ok|1.0 ", "|x|1.0"}) {
    EXPECT_EQ(host::ParseMoveReply(text).kind, Kind::kMalformed) << text;
  }
}

TEST(RvsCodec, WritesThePositionStringFromEitherSide) {
  game::Position p = game::StartPosition();
  game::Play(p, game::ParseSquare("d3"));  // white to move
  // Without the side and its bar, row r starts at 8 * (r - 1). Black's d3 flips d4, which is why
  // row 4 holds two black discs.
  const std::string squares = host::ToPositionString(p).substr(2);
  EXPECT_EQ(host::ToPositionString(p).substr(0, 2), "0|");
  EXPECT_EQ(squares.substr(16, 8), "---*----");  // row 3
  EXPECT_EQ(squares.substr(24, 8), "---**---");  // row 4
  EXPECT_EQ(squares.substr(32, 8), "---*0---");  // row 5
  // With false the colours trade places, so white, who is to move, is written as *. Row 5 now
  // starts at 2 + 32 = 34 because the side prefix is still there.
  EXPECT_EQ(host::ToPositionString(p, false).substr(0, 2), "*|");
  EXPECT_EQ(host::ToPositionString(p, false).substr(34, 8), "---0*---");
}

TEST(RvsCodec, JudgesEveryKindOfAnswer) {
  const game::Position start = game::StartPosition();
  struct Case {
    std::optional<std::string> reply;
    host::Failure failure;
    int square;
    std::string reason;
  };
  // A square off the board and a move the rules forbid both count as kIllegal; only the reason
  // tells them apart.
  const Case cases[] = {
      {"D3|ok|1.500000", host::Failure::kNone, 19, ""},
      {"A1|ok|0.000000", host::Failure::kIllegal, -1, "played a1, which is not a legal move"},
      {"I1|x|0.000000", host::Failure::kIllegal, -1,
       "answered \"I1|x|0.000000\", a square off the board"},
      {"@0||0.000000", host::Failure::kRejected, -1,
       "rejected the position " + host::ToPositionString(start)},
      {"?0|x|0.000000", host::Failure::kNoMove, -1,
       "answered no move although it has a legal move"},
      {"hello", host::Failure::kMalformed, -1, "answered \"hello\", which is not a move reply"},
      {std::nullopt, host::Failure::kMalformed, -1, "answered a null reply"},
  };
  for (const Case& c : cases) {
    const host::MoveAnswer answer = host::JudgeRvsReply(start, c.reply);
    const std::string shown = c.reply.value_or("(null)");
    EXPECT_EQ(answer.failure, c.failure) << shown;
    EXPECT_EQ(answer.square, c.square) << shown;
    EXPECT_EQ(answer.reason, c.reason) << shown;
  }
  EXPECT_EQ(host::JudgeRvsReply(start, "D3|ok|1.500000").score, 1.5);
}

TEST(ZugCodec, BoardAndColourCodesOfTheInterface) {
  game::Position p = game::StartPosition();
  game::Play(p, game::ParseSquare("d3"));  // white to move
  const host::ZugRequest request = host::ZugRequestFor(p);
  // Own means the side to move, here white. The move fields start as no move, the pair that
  // JudgeZugReply reports as kNoMove.
  EXPECT_EQ(request.own_colour, kZugColour2);
  EXPECT_EQ(request.opponent_colour, kZugColour1);
  EXPECT_EQ(request.move_x, kZugNoMove);
  EXPECT_EQ(request.move_y, kZugNoMove);
  EXPECT_EQ(request.board[ZugCellIndex(3, 2)], kZugColour1);  // d3, black
  EXPECT_EQ(request.board[ZugCellIndex(4, 4)], kZugColour2);  // e5, white
  EXPECT_EQ(request.board[ZugCellIndex(2, 3)], 0);            // c4, empty
  int discs = 0;
  // Four starting discs and d3 make 5, so a stray value in a cell not checked above would show.
  for (uint8_t cell : request.board) discs += cell != 0;
  EXPECT_EQ(discs, 5);
}

TEST(ZugCodec, JudgesEveryKindOfAnswer) {
  const game::Position start = game::StartPosition();
  struct Case {
    int32_t x;
    int32_t y;
    host::Failure failure;
    int square;
    std::string reason;
  };
  // No move needs kZugNoMove in both coordinates; with a real row beside it, as in (-1, 3), the
  // answer is a square off the board.
  const Case cases[] = {
      {3, 2, host::Failure::kNone, 19, ""},
      {0, 0, host::Failure::kIllegal, -1, "played a1, which is not a legal move"},
      {3, 3, host::Failure::kIllegal, -1, "played d4, which is not a legal move"},
      {8, 0, host::Failure::kIllegal, -1, "answered (8, 0), a square off the board"},
      {-1, 3, host::Failure::kIllegal, -1, "answered (-1, 3), a square off the board"},
      {kZugNoMove, kZugNoMove, host::Failure::kNoMove, -1,
       "answered no move although it has a legal move"},
  };
  for (const Case& c : cases) {
    const host::MoveAnswer answer = host::JudgeZugReply(start, {c.x, c.y, std::string("r")});
    EXPECT_EQ(answer.failure, c.failure) << c.x << "," << c.y;
    EXPECT_EQ(answer.square, c.square) << c.x << "," << c.y;
    EXPECT_EQ(answer.reason, c.reason) << c.x << "," << c.y;
    EXPECT_EQ(answer.remark, "r");
  }
  EXPECT_EQ(host::JudgeZugReply(start, {3, 2, std::nullopt}).remark, "");
}

}  // namespace
