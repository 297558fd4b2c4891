/*
 * Checks that games survive the way into GGF text and back. RecordOf builds a record by playing
 * squares on a board, FormatGgf writes it, ParseGgf takes the text apart into properties, a start
 * board and moves, and ReplayGgf plays those moves to reach the final position. Parsing looks only
 * at the form, and whether a move is legal comes out in the replay, so the two run in that order
 * and a bad record is told apart by the step that refuses it. Hand-written texts cover the
 * spellings and errors that the writer does not produce.
 */
#include "host/notation/ggf.h"

#include <gtest/gtest.h>

#include "host_test_support.h"

namespace {

using host::GameRecord;
using host::MoveRecord;

// The squares are played on a running position, so the colours and the final position always fit
// the moves. Passes have to be listed explicitly, and an illegal square fails the test that
// called.
GameRecord RecordOf(const game::Position& start, const std::vector<int>& squares) {
  GameRecord record;
  record.black = "Kite";
  record.white = "Ember";
  // Zero is the start of the Unix epoch and gives the fixed DT text of 1970.01.01, so the expected
  // output does not depend on the clock.
  record.date = 0;
  record.start = start;
  game::Position p = start;
  for (int square : squares) {
    MoveRecord move;
    // Taken before the move is made, because playing or passing hands the turn to the other side.
    move.colour = p.to_move;
    move.square = square;
    if (square == host::kPass) {
      game::Pass(p);
    } else {
      EXPECT_TRUE(game::Play(p, square));
    }
    record.moves.push_back(move);
  }
  record.final = p;
  return record;
}

// Not over after two moves: no result.
TEST(Ggf, WritesTheRecordOfAGame) {
  const auto line = host::ParseTranscript("f5d6", nullptr);
  const GameRecord record = RecordOf(line->start, line->moves);
  // BO lists the squares row by row from a1, with * for black, O for white and the side to move at
  // the end. The moves took no time, hence 0.00, and there is no RE, as the game is not over.
  EXPECT_EQ(host::FormatGgf(record),
            "(;GM[Othello]PC[reversi]DT[1970.01.01_00:00:00.GMT]PB[Kite]PW[Ember]TY[8]"
            "BO[8 ---------------------------O*------*O--------------------------- *]"
            "B[f5//0.00]W[d6//0.00];)");
}

TEST(Ggf, ResultIsBlacksMarginWithForfeitsMarked) {
  using host::Failure;
  struct Case {
    const char* name;
    game::Position final;
    // The side that loses and how it failed; without a value the discs decide.
    std::optional<std::pair<game::Colour, Failure>> forfeit;
    const char* result;
  };
  game::Position black_ahead;  // 3 to 1 with 60 empty, which go to black: 63-1
  black_ahead.black = host_test::Bits({"a1", "b1", "c1"});
  black_ahead.white = host_test::Bits({"h8"});
  // White leads 2 to 1 with 61 squares empty, which go to white: 1 to 63, a margin of -62.
  game::Position white_ahead;
  white_ahead.black = host_test::Bits({"a1"});
  white_ahead.white = host_test::Bits({"h8", "h7"});
  // One disc each and no move for either side: the empty squares favour nobody, so the margin is
  // zero and has no sign.
  game::Position level;
  level.black = host_test::Bits({"a1"});
  level.white = host_test::Bits({"h8"});
  // The forfeits use a level board or the start position to show that they override the discs: the
  // margin is 64 against the loser even in a game that was not over. Without a forfeit, an
  // unfinished game gets no RE at all.
  const Case cases[] = {
      {"black ahead", black_ahead, std::nullopt, "RE[+62.000]"},
      {"white ahead", white_ahead, std::nullopt, "RE[-62.000]"},
      {"level", level, std::nullopt, "RE[0.000]"},
      {"black on time", level, std::pair{game::Colour::Black, Failure::kTimedOut}, "RE[-64.000:t]"},
      {"white crashed", level, std::pair{game::Colour::White, Failure::kCrashed}, "RE[+64.000:r]"},
      {"crashed before the end", game::StartPosition(),
       std::pair{game::Colour::White, Failure::kCrashed}, "RE[+64.000:r]"},
      {"not over", game::StartPosition(), std::nullopt, ""},
  };
  for (const Case& c : cases) {
    GameRecord record;
    record.final = c.final;
    if (c.forfeit) record.forfeit = host::Forfeit{c.forfeit->first, c.forfeit->second, "x"};
    const std::string ggf = host::FormatGgf(record);
    // The RE property is cut out together with its closing bracket. When it is missing, the empty
    // string stands for it, as the last case expects.
    const size_t result = ggf.find("RE[");
    EXPECT_EQ(
        result == std::string::npos ? "" : ggf.substr(result, ggf.find(']', result) + 1 - result),
        c.result)
        << c.name << ": " << ggf;
  }
}

TEST(Ggf, ReadsBackWhatItWrites) {
  GameRecord record =
      RecordOf(host_test::TwoPassPosition(),
               {host::kPass, game::ParseSquare("c1"), host::kPass, game::ParseSquare("a3")});
  // A closing bracket would end the value early and a backslash is the escape sign, so both have
  // to be escaped on writing and restored on reading.
  record.black = "odd]name\\";
  const std::string text = host::FormatGgf(record);
  // Passes are written as PA without a time, while the moves between them carry one.
  EXPECT_NE(text.find("W[PA]B[c1//0.00]W[PA]B[a3//0.00]"), std::string::npos) << text;
  std::string error;
  const auto parsed = host::ParseGgf(text, &error);
  ASSERT_TRUE(parsed) << error;
  EXPECT_EQ(parsed->properties.at("PB"), "odd]name\\");
  EXPECT_EQ(parsed->properties.at("PW"), "Ember");
  EXPECT_EQ(parsed->start, record.start);
  // The passes come back as moves too, which the replay needs in order to keep the colours in
  // step.
  EXPECT_EQ(parsed->moves, record.Squares());
  const auto final = host::ReplayGgf(*parsed, &error);
  ASSERT_TRUE(final) << error;
  EXPECT_EQ(*final, record.final);
}

TEST(Ggf, AcceptsMovesWithEvaluationAndTimeAndUpperCase) {
  const std::string text =
      "(;GM[Othello]PB[a]PW[b]TY[8]BO[8 ---------------------------O*------*O----------------"
      "----------- *]B[F5//1.2]W[d6/-3/0.5];)";
  std::string error;
  // The first move has an empty evaluation and a time, the second has both, -3 and 0.5. Neither
  // the extra fields nor the capital F may change the squares.
  const auto parsed = host::ParseGgf(text, &error);
  ASSERT_TRUE(parsed) << error;
  EXPECT_EQ(host::FormatTranscript(parsed->moves), "f5d6");
}

TEST(Ggf, ExplainsRecordsItCannotReadOrReplay) {
  const std::string board =
      "BO[8 ---------------------------O*------*O--------------------------- *]";
  struct Case {
    std::string text;
    const char* error;
    bool parses;  // the error comes from the replay
  };
  // The first five fail on their form. The last three are well formed and fail only on the board:
  // an illegal square, a pass while there is a move, and a move marked for the wrong side.
  const Case cases[] = {
      {"hello", "no GGF record", false},
      {"(;GM[Go]" + board + ";)", "not an Othello record", false},
      {"(;GM[Othello];)", "no BO board", false},
      {"(;GM[Othello]" + board + "B[f5", "not closed", false},
      {"(;GM[Othello]" + board + "B[z5];)", "not a square", false},
      {"(;GM[Othello]" + board + "B[d6];)", "move 1: d6 is not legal for black", true},
      {"(;GM[Othello]" + board + "B[PA];)", "a pass although black can move", true},
      {"(;GM[Othello]" + board + "W[f5];)", "marked for white but black is to move", true},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto parsed = host::ParseGgf(c.text, &error);
    // Whichever step refuses the record fills in the error, so the text is checked once for both
    // at the end of the loop.
    if (c.parses) {
      ASSERT_TRUE(parsed) << c.text << ": " << error;
      EXPECT_FALSE(host::ReplayGgf(*parsed, &error)) << c.text;
    } else {
      EXPECT_FALSE(parsed) << c.text;
    }
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << ": " << error;
  }
}

// Records the NBoard GUI opens: GM[Othello] as it spells it, TI with a
// clock, explicit passes, times on the players' moves and none on the
// opening's.  Each reads back as the same game, every move field included.
TEST(Ggf, EveryRecordReadsBackAsTheSameGame) {
  GameRecord plain =
      RecordOf(game::StartPosition(), host::ParseTranscript("f5d6c3", nullptr)->moves);
  // An opening move is written without a time, so this one comes out as B[f5], while the two after
  // it show their seconds.
  plain.moves[0].opening = true;
  plain.moves[1].seconds = 1.234;
  plain.moves[2].seconds = 75.5;
  GameRecord passes =
      RecordOf(host_test::TwoPassPosition(),
               {host::kPass, game::ParseSquare("c1"), host::kPass, game::ParseSquare("a3")});
  passes.time_limit = 5.0;
  passes.white = "odd]name\\";
  GameRecord forfeit = plain;
  forfeit.forfeit = host::Forfeit{game::Colour::White, host::Failure::kTimedOut, "slow"};
  forfeit.time_limit = 0.25;
  for (const GameRecord& record : {plain, passes, forfeit}) {
    const std::string text = host::FormatGgf(record);
    SCOPED_TRACE(text);
    EXPECT_EQ(text.rfind("(;GM[Othello]", 0), 0u);
    // TI is written exactly when the game had a time limit, and the first of the three has none.
    EXPECT_EQ(text.find("TI[") != std::string::npos, record.time_limit.has_value());
    std::string error;
    const auto parsed = host::ParseGgf(text, &error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(parsed->start, record.start);
    EXPECT_EQ(parsed->moves, record.Squares());
    ASSERT_EQ(parsed->movers.size(), record.moves.size());
    for (size_t i = 0; i < record.moves.size(); ++i) {
      EXPECT_EQ(parsed->movers[i], record.moves[i].colour);
      const std::string field = host::FormatGgfMove(record.moves[i]);
      // The colour letter, the opening bracket and the closing one are cut off, three characters
      // in all: W[d6//1.23] leaves d6//1.23.
      const auto read = host::ParseGgfMoveField(field.substr(2, field.size() - 3));
      ASSERT_TRUE(read) << field;
      EXPECT_EQ(read->square, record.moves[i].square);
      // Opening moves and passes are written without a time, so they must read back with none and
      // not with zero.
      const bool timed = !record.moves[i].opening && record.moves[i].square != host::kPass;
      ASSERT_EQ(read->seconds.has_value(), timed) << field;
      // Times are written with two decimals, so 1.234 comes back as 1.23. Rounding can move a
      // value by at most half a hundredth.
      if (timed) EXPECT_NEAR(*read->seconds, record.moves[i].seconds, 0.005) << field;
    }
    EXPECT_EQ(parsed->properties.at("PB"), record.black);
    EXPECT_EQ(parsed->properties.at("PW"), record.white);
    const auto final = host::ReplayGgf(*parsed, &error);
    ASSERT_TRUE(final) << error;
    EXPECT_EQ(*final, record.final);
  }
  EXPECT_NE(host::FormatGgf(passes).find("TI[00:00/00:05/00:00]"), std::string::npos);
  // A limit below a second keeps its milliseconds, so 0.25 s is written as 00:00.250.
  EXPECT_NE(host::FormatGgf(forfeit).find("RE[+64.000:t]TI[00:00/00:00.250/00:00]"),
            std::string::npos);
  EXPECT_NE(host::FormatGgf(plain).find("B[f5]W[d6//1.23]B[c3//75.50]"), std::string::npos);
  // 3725 seconds are 3600 + 120 + 5, that is 1:02:05; the hour appears only when it is needed.
  EXPECT_EQ(host::GgfClock(3725), "00:00/1:02:05/00:00");
}

// What other tools write: passes spelled four ways, BO with spaces between
// the rows, a server's "1 " before the game, empty evaluations, "othello".
TEST(Ggf, ReadsTheFormsOtherToolsWrite) {
  // The same board as the flat one below, but with a space between the rows, so both have to give
  // the start position.
  const std::string rows =
      "BO[8 -------- -------- -------- ---O*--- ---*O--- -------- -------- -------- *]";
  const std::string flat =
      "BO[8 ---------------------------O*------*O--------------------------- *]";
  const struct {
    std::string text;
    const char* transcript;
  } cases[] = {
      {"(;GM[Othello]" + rows + "B[f5]W[d6];)", "f5d6"},
      {"1 (;GM[Othello]PC[GGS/os]" + flat + "B[f5//1.05]W[d6/];)", "f5d6"},
      {"2 (;GM[othello]" + flat + "B[F5/]W[D6//2.7680000000000002];)", "f5d6"},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto parsed = host::ParseGgf(c.text, &error);
    ASSERT_TRUE(parsed) << c.text << ": " << error;
    EXPECT_EQ(parsed->start, game::StartPosition()) << c.text;
    EXPECT_EQ(host::FormatTranscript(parsed->moves), c.transcript) << c.text;
  }
  // Anything after the first slash is an evaluation or a time and does not stop the field from
  // being a pass.
  for (const char* pass : {"PA", "pa", "pass", "PASS", "--", "PA//0.00", "pass/-3.5/"}) {
    const auto field = host::ParseGgfMoveField(pass);
    ASSERT_TRUE(field) << pass;
    EXPECT_EQ(field->square, host::kPass) << pass;
  }
  const auto evaluated = host::ParseGgfMoveField("d3/-2.5/0.01");
  ASSERT_TRUE(evaluated);
  EXPECT_EQ(evaluated->eval, -2.5);
  EXPECT_EQ(evaluated->seconds, 0.01);
  // The whole name has to match: a square with one more digit or a pass with one more letter is
  // refused, and so is an empty field.
  for (const char* bad : {"", "z9", "d33", "passe"}) EXPECT_FALSE(host::ParseGgfMoveField(bad));
  // A pass in a set-up game, as NBoard sends it to engines.
  std::string error;
  // White is to move here without a legal move, so the pass has to come first for c1 to be
  // black's.
  const auto passed = host::ParseGgf(
      host::FormatGgfGame(host_test::TwoPassPosition(), {host::kPass, game::ParseSquare("c1")}),
      &error);
  ASSERT_TRUE(passed) << error;
  EXPECT_TRUE(host::ReplayGgf(*passed, &error)) << error;
}

}  // namespace
