/*
 * Checks the Otter engine's choice of square, its remarks and its reply format,
 * "square|remark|0.000000". Positions are built as text with the side to move as "*", and the
 * host's own board code supplies the legal squares to compare with. Each remark takes one draw
 * from a generator whose state belongs to the thread, so tests that expect certain remarks run in
 * a new thread, where the sequence starts afresh. The last tests compare the engine with the host
 * on random positions.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "encoding/shift_jis.h"
#include "host/plugins/rvs_codec.h"
#include "otter/otter_engine.h"
#include "rvs/rvs_protocol.h"
#include "tests/support/random_games.h"

namespace {

// A PositionString with colour 1 ("*") to move and the given discs.
std::string Position(std::initializer_list<const char*> own,
                     std::initializer_list<const char*> other) {
  std::string text = "*|" + std::string(64, '-');
  auto put = [&](const char* square, char c) {
    // Two characters of prefix, then the squares row by row: D3 goes to 2 + 8 * 2 + 3 = 21.
    text[2 + 8 * (square[1] - '1') + (square[0] - 'A')] = c;
  };
  for (const char* s : own) put(s, '*');
  for (const char* s : other) put(s, '0');
  return text;
}

// Legal squares of the side to move, from the host's independent board.
std::vector<std::string> LegalSquares(const std::string& position_string) {
  game::Position p;
  for (int i = 0; i < 64; ++i) {
    const char c = position_string[2 + i];
    if (c == '*') p.black |= game::SquareBit(i);
    if (c == '0') p.white |= game::SquareBit(i);
  }
  std::vector<std::string> names;
  for (int square : game::Squares(game::LegalMoves(p.black, p.white))) {
    std::string name = game::SquareName(square);
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    names.push_back(name);
  }
  return names;
}

// The chosen square of a reply ("D3|...|..." gives "D3").
std::string Move(const char* reply) { return std::string(reply, 2); }

TEST(OtterRemarks, AreTheFiveTextsInShiftJis) {
  const char* expected[kOtterRemarkCount] = {"ふにゃ", "くうーー", "ここに置こう", "負けるかも",
                                             "どうしよう"};
  for (int i = 0; i < kOtterRemarkCount; ++i) {
    EXPECT_EQ(encoding::Cp932ToUtf8(OtterRemarks[i]), expected[i]) << i;
  }
}

// Corners come first, whatever they turn: A1 turns six discs and still beats D3, which turns one.
// Next the fewest turned discs win: C4 turns only D4, while F6 turns D6 and E6. On a tie the later
// column wins, then the later row. Squares such as B2, G7, A2 and H7 are left to the fallback,
// which takes the last one.
TEST(OtterThink, ChoosesSquaresByItsThreePasses) {
  const struct {
    const char* name;
    std::string position;
    std::vector<std::string> legal;  // checked first, so the setup cannot drift
    const char* move;
  } cases[] = {
      {"A8 before H1", Position({"A6", "F1"}, {"A7", "G1"}), {"H1", "A8"}, "A8"},
      {"A1 before every other corner",
       Position({"A6", "F1", "A3"}, {"A7", "G1", "A2"}),
       {"A1", "H1", "A8"},
       "A1"},
      {"corner over a quieter square (six-disc run)",
       Position({"H1", "F3"}, {"B1", "C1", "D1", "E1", "F1", "G1", "E3"}),
       {"A1", "D3"},
       "A1"},
      {"equal counts: later column wins", Position({"C3", "D8"}, {"C4", "C7"}), {"C5", "B6"}, "C5"},
      {"equal counts: later row wins", Position({"F3", "F6"}, {"E3", "E6"}), {"D3", "D6"}, "D6"},
      {"one turned disc beats two", Position({"E4", "C6"}, {"D4", "D6", "E6"}), {"C4", "F6"}, "C4"},
      {"fallback: last of B2 and G7", Position({"D4", "E5"}, {"C3", "F6"}), {"B2", "G7"}, "G7"},
      {"fallback: last of A2 and H7", Position({"C4", "F5"}, {"B3", "G6"}), {"A2", "H7"}, "H7"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(LegalSquares(c.position), c.legal) << c.name;
    EXPECT_EQ(Move(OtterThink(c.position.c_str())), c.move) << c.name;
  }
}

TEST(OtterThink, RemarksFollowTheGeneratorOfAFreshThread) {
  std::vector<std::string> remarks;
  // Other tests in this program also draw remarks. A new thread makes the expected sequence
  // independent of which tests ran before.
  std::thread([&] {
    const std::string start = Position({"D5", "E4"}, {"D4", "E5"});
    for (int i = 0; i < 5; ++i) {
      const std::string reply = OtterThink(start.c_str());
      EXPECT_TRUE(reply.ends_with("|0.000000")) << reply;
      // Drops the 3 characters of "D3|" and the 9 of "|0.000000": a reply of 18 bytes leaves a
      // remark of 6, three double-byte characters.
      remarks.push_back(encoding::Cp932ToUtf8(reply.substr(3, reply.size() - 3 - 9)));
    }
  }).join();
  const std::vector<std::string> expected = {"くうーー", "ここに置こう", "どうしよう", "ふにゃ",
                                             "どうしよう"};
  EXPECT_EQ(remarks, expected);
}

TEST(OtterThink, NoLegalSquareRepliesWithColumnQuestionMark) {
  std::thread([] {
    // Lone discs in opposite corners give neither side anything to turn.
    const std::string stuck = Position({"A1"}, {"H8"});
    ASSERT_TRUE(LegalSquares(stuck).empty());
    EXPECT_EQ(encoding::Cp932ToUtf8(OtterThink(stuck.c_str())), "?0|くうーー|0.000000");
    // The draw was used: the next call carries the second remark.
    const std::string start = Position({"D5", "E4"}, {"D4", "E5"});
    EXPECT_EQ(encoding::Cp932ToUtf8(OtterThink(start.c_str())).substr(3), "ここに置こう|0.000000");
  }).join();
}

TEST(OtterThink, RejectedPositionStringIsAnsweredWithoutADraw) {
  std::thread([] {
    EXPECT_STREQ(OtterThink(nullptr), "@0||0.000000");
    EXPECT_STREQ(OtterThink("*|short"), "@0||0.000000");
    EXPECT_STREQ(OtterThink(("X|" + std::string(64, '-')).c_str()), "@0||0.000000");
    // The first remark of a fresh thread appears here, which shows that the three rejected calls
    // used no draw.
    const std::string start = Position({"D5", "E4"}, {"D4", "E5"});
    EXPECT_EQ(encoding::Cp932ToUtf8(OtterThink(start.c_str())).substr(3), "くうーー|0.000000");
  }).join();
}

TEST(OtterThink, AlwaysPlaysALegalSquareForEitherSide) {
  for (const game::Position& p : test_support::RandomPlayablePositions(5, 400)) {
    const std::string text = host::ToPositionString(p);
    const std::string move = Move(OtterThink(text.c_str()));
    const int square = game::ParseSquare(move);
    // Stops before a failed parse could be used as a shift count in SquareBit.
    ASSERT_GE(square, 0) << text;
    EXPECT_TRUE(game::LegalMoves(p) & game::SquareBit(square)) << text << " " << move;
  }
}

TEST(IsLegalSquare, AgreesWithTheHostBoard) {
  for (const game::Position& p : test_support::RandomPlayablePositions(9, 300)) {
    int8_t side;
    RvsBoard board;
    ASSERT_EQ(ParsePositionString(host::ToPositionString(p).c_str(), &side, &board), 1);
    const uint64_t legal = game::LegalMoves(p);
    for (int square = 0; square < 64; ++square) {
      // The host counts squares from 0 by rows, the engine takes column and row from 1: square 19
      // is column 4, row 3, which is D3.
      const int index = RvsSquareIndex(square % 8 + 1, square / 8 + 1);
      // The comparison is with exactly 0 or 1, so IsLegalSquare may not return some other non-zero
      // value for a legal square.
      EXPECT_EQ(IsLegalSquare(&board, index, side), (legal >> square) & 1)
          << game::SquareName(square);
    }
  }
}

}  // namespace
