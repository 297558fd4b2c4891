// Openings beyond the built-in set: boards as well as transcripts, and the
// random openings that a seed reproduces.
#include "host/match/openings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "host/plugins/rvs_codec.h"
#include "host_test_support.h"

namespace {

TEST(Openings, ALineIsATranscriptOrABoard) {
  // Three of the four cases spell this one board in different ways, so they share a start position
  // and have no moves. Only the transcript starts from the standard position.
  const std::string board = host::FormatBoard(host_test::TwoPassPosition());
  const struct {
    std::string text;
    game::Position start;
    size_t moves;
  } cases[] = {
      {"f5 d6 c3", game::StartPosition(), 3},
      {board, host_test::TwoPassPosition(), 0},
      {board + "; B1:+64; C1:+60;", host_test::TwoPassPosition(), 0},  // a problem-file line
      {host::ToPositionString(host_test::TwoPassPosition(), true), host_test::TwoPassPosition(), 0},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto line = host::ParseOpeningLine(c.text, &error);
    ASSERT_TRUE(line) << c.text << ": " << error;
    EXPECT_EQ(line->start, c.start) << c.text;
    EXPECT_EQ(line->moves.size(), c.moves) << c.text;
  }
  std::string error;
  // The second f5 falls on a square that the first one has just taken.
  EXPECT_FALSE(host::ParseOpeningLine("f5f5", &error));
  EXPECT_NE(error.find("not legal"), std::string::npos) << error;
  EXPECT_FALSE(host::ParseOpeningLine("----", &error));
  EXPECT_FALSE(error.empty());

  host_test::TempDir dir;
  const std::string file = dir.path() + "/mixed.txt";
  // One file may mix both forms, since each line is judged on its own.
  std::ofstream(file) << "f5d6\n" << board << "\n";
  const auto lines = host::LoadOpenings(file, &error);
  ASSERT_TRUE(lines) << error;
  ASSERT_EQ(lines->size(), 2u);
  EXPECT_EQ((*lines)[1].start, host_test::TwoPassPosition());
}

TEST(Openings, RandomOnesAreDistinctUnfinishedAndSeeded) {
  // Eight moves each, fifty openings, seed 7.
  const std::vector<host::Line> lines = host::RandomOpenings(8, 50, 7);
  ASSERT_EQ(lines.size(), 50u);
  std::set<std::vector<int>> seen;
  for (const host::Line& line : lines) {
    EXPECT_EQ(line.start, game::StartPosition());
    // Only placed discs are counted, so a pass inside an opening does not use up one of its eight
    // moves.
    int moves = 0;
    game::Position p = line.start;
    for (int square : line.moves) {
      if (square == host::kPass) {
        // A pass is allowed only to a side that has no legal move.
        EXPECT_EQ(game::LegalMoves(p), 0u);
        game::Pass(p);
      } else {
        ASSERT_TRUE(game::Play(p, square));
        ++moves;
      }
    }
    EXPECT_EQ(moves, 8);
    EXPECT_EQ(p, line.final);
    EXPECT_FALSE(game::GameOver(p));
    EXPECT_TRUE(seen.insert(line.moves).second);
  }
  auto moves_of = [](const std::vector<host::Line>& list) {
    std::vector<std::vector<int>> all;
    for (const host::Line& line : list) all.push_back(line.moves);
    return all;
  };
  // The same seed gives the same openings in the same order, and another seed gives a different
  // list.
  EXPECT_EQ(moves_of(host::RandomOpenings(8, 50, 7)), moves_of(lines));
  EXPECT_NE(moves_of(host::RandomOpenings(8, 50, 8)), moves_of(lines));
  // One ply has four different lines only.
  EXPECT_EQ(host::RandomOpenings(1, 10, 1).size(), 4u);
}

}  // namespace
