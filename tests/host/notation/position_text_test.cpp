/*
 * Feeds move lists and board texts to the parsers and compares the resulting position, or part of
 * the error text, with known values. A transcript is replayed from a start position, and its final
 * position then serves as the reference: written out as a board or as an Rvs string, it has to
 * parse back to the same position. The error argument may be null where a test needs only the
 * result.
 */
#include "host/notation/position_text.h"

#include <gtest/gtest.h>

#include "host/plugins/rvs_codec.h"

namespace {

using host::ParsePosition;
using host::ParseTranscript;

TEST(Transcript, PlaysMovesInEitherCaseWithSpaces) {
  std::string error;
  const auto line = ParseTranscript("F5d6 C3 d3c4", &error);
  ASSERT_TRUE(line) << error;
  EXPECT_EQ(host::FormatTranscript(line->moves), "f5d6c3d3c4");
  // Black opens and nobody passes, so after five moves it is white's turn. Each move adds one disc
  // and flips only recolour, hence 4 + 5 = 9.
  EXPECT_EQ(line->final.to_move, game::Colour::White);
  EXPECT_EQ(game::DiscCount(line->final, game::Colour::Black) +
                game::DiscCount(line->final, game::Colour::White),
            9);
  const auto empty = ParseTranscript("", &error);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->final, game::StartPosition());
}

TEST(Transcript, InfersPasses) {
  // White to move cannot flank the cornered a1, so it passes before black's c3.
  game::Position start;
  start.black = game::SquareBit(game::ParseSquare("a1"));
  start.white = game::SquareBit(game::ParseSquare("b1")) | game::SquareBit(game::ParseSquare("b2"));
  start.to_move = game::Colour::White;
  std::string error;
  const auto line = ParseTranscript("c3", &error, start);
  ASSERT_TRUE(line) << error;
  // The inferred pass takes an entry of its own, so one written move gives two. FormatTranscript
  // leaves passes out again.
  ASSERT_EQ(line->moves.size(), 2u);
  EXPECT_EQ(line->moves[0], host::kPass);
  EXPECT_EQ(game::SquareName(line->moves[1]), "c3");
  EXPECT_EQ(host::FormatTranscript(line->moves), "c3");
}

TEST(Transcript, RejectsBadMovesWithTheirNumber) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"f5d6c9", "move 3 \"c9\" is not a square"},
      {"f5d6d6", "move 3 d6 is not legal for black"},
      {"f5 x", "malformed transcript"},
      {"f5d", "malformed transcript"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseTranscript(c.text, &error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << ": " << error;
  }
  // A move after the end of the game.
  game::Position over;
  // With a lone black disc on a1 neither side has anything to flank, so the game is already over
  // and c1 fails for that reason, although it names a real square.
  over.black = game::SquareBit(0);
  std::string error;
  EXPECT_FALSE(ParseTranscript("c1", &error, over));
  EXPECT_NE(error.find("after the end of the game"), std::string::npos) << error;
}

TEST(PositionInput, AllThreeFormsGiveTheSamePosition) {
  const auto line = ParseTranscript("f5d6c3", nullptr);
  ASSERT_TRUE(line);
  const std::string board = host::FormatBoard(line->final);
  const std::string rvs = host::ToPositionString(line->final);
  std::string dots = board;
  for (char& c : dots) {
    if (c == '-') c = '.';
    if (c == 'X') c = '*';
  }
  for (const std::string& text : {std::string("f5d6c3"), board, dots, rvs}) {
    std::string error;
    const auto p = ParsePosition(text, &error);
    ASSERT_TRUE(p) << text << ": " << error;
    EXPECT_EQ(*p, line->final) << text;
  }
  // Lower-case letters for discs and side, and no space before the side.
  std::string lower = board;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Index 64 is the space between the 64 squares and the side letter.
  lower.erase(64, 1);
  const auto p = ParsePosition(lower, nullptr);
  ASSERT_TRUE(p);
  EXPECT_EQ(*p, line->final);
}

TEST(PositionInput, ExplainsMalformedPositions) {
  const std::string start_board = host::FormatBoard(game::StartPosition());
  struct Case {
    std::string text;
    const char* error;
  };
  // The form with a bar is stricter than the plain board: it takes only * or 0 as the side and no
  // letters on squares. Its length is 2 + 64 = 66, so 63 squares give 65, and an x in the last
  // place is reported as h8.
  const Case cases[] = {
      {start_board.substr(0, 64) + " Z", "the side to move is 'Z'"},
      {"Q" + start_board.substr(1), "square a1 is 'Q'"},
      {"*|" + std::string(63, '-'), "65 characters instead of 66"},
      {"X|" + std::string(64, '-'), "side to move must be * or 0"},
      {"*|" + std::string(63, '-') + "x", "square h8 is 'x'"},
      {"hello", "malformed position"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParsePosition(c.text, &error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << ": " << error;
  }
}

}  // namespace
