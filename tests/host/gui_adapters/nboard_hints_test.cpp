// NBoard in the real GUI: every line the adapter writes is printable ASCII,
// and `hint N` values every legal move with the engine (host/analysis/),
// with a fake engine whose values show signs, passes and order, and with
// the real plug-ins, whose best hint is the move and value they answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <regex>
#include <sstream>

#include "host/gui_adapters/nboard_adapter.h"
#include "host/gui_adapters/tracked_game.h"
#include "host/input/printable.h"
#include "host/lineup/player_kinds.h"
#include "host/plugins/plugin_player.h"
#include "host/plugins/plugin_values.h"
#include "protocol_test_support.h"

namespace {

using host::Failure;
using host::MoveAnswer;
using host::ValueReport;
using namespace protocol_test;

// ---------------------------------------------------------------- ASCII texts

TEST(AsciiText, KeepsPrintableAsciiAndEscapesTheRest) {
  const struct {
    std::string text;
    std::string ascii;
  } cases[] = {
      {"Kite crashed (SIGSEGV)", "Kite crashed (SIGSEGV)"},
      {"ムーノ", "\\u30E0\\u30FC\\u30CE"},
      {"caf\xc3\xa9", "caf\\u00E9"},
      {"\xf0\x9f\x98\x80", "\\U0001F600"},
      {"a\\b", "a\\\\b"},
      {"\x01\x1b[2J\x7f", "\\u0001\\u001B[2J\\u007F"},
      // Not UTF-8: a Shift-JIS byte pair, an overlong "/", a surrogate, a
      // sequence cut short.
      {"\x83\x80", "\\x83\\x80"},
      {"\xc0\xaf", "\\xc0\\xaf"},
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
      {"x\xe3\x83", "x\\xe3\\x83"},
  };
  for (const auto& c : cases) EXPECT_EQ(host::AsciiText(c.text), c.ascii) << c.ascii;
}

TEST(NboardName, OneAsciiTokenFromWhereTheEngineComesFrom) {
  const struct {
    const char* source;
    const char* name;
  } cases[] = {
      {"Kite.rvs", "Kite"},
      {"/opt/engines/Ember.zug", "Ember"},
      {"my engine.rvs", "my_engine"},
      {"灯火 2.zug", "_2"},
      {"壊れた.zug", "engine"},
      {"nboard:/usr/local/bin/my-engine --nboard", "my-engine"},
      {"gtp:./reversi gtp Kite", "reversi-gtp-Kite"},
  };
  for (const auto& c : cases) EXPECT_EQ(host::NboardName(c.source), c.name) << c.source;
}

TEST(EmberStateValue, ReadsFinishedGamesAsMarginsAndEvaluationsAsHundredths) {
  const struct {
    const char* remark;
    std::optional<double> value;
  } cases[] = {
      {"STATE(37)", 0.37},
      {"STATE(-120)", -1.2},
      {"STATE(0)", 0.0},
      {"STATE(9999)", 64.0},    // a win with every disc
      {"STATE(9975)", 16.0},    // a win 40-24
      {"STATE(9940)", 1.0},     // a win with 5 discs: empty squares were left
      {"STATE(-9936)", 0.0},    // a draw
      {"STATE(-9975)", -16.0},  // a loss with 24 discs
      {"STATE(-9999)", -64.0},  // a loss without a disc
      {"OUT OF MEMORY", std::nullopt},
      {"STATE()", std::nullopt},
      {"STATE(12", std::nullopt},
      {"STATE(1x)", std::nullopt},
      {"state(12)", std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<double> value = host::EmberStateValue(c.remark);
    EXPECT_EQ(value.has_value(), c.value.has_value()) << c.remark;
    if (value && c.value) EXPECT_DOUBLE_EQ(*value, *c.value) << c.remark;
  }
}

// ---------------------------------------------------------------- a fake engine

// Plays the lowest legal square; its score of the position asked is given
// by `score_of`, and it reports values as `values` says.
struct ValuedFake {
  ValueReport values{ValueReport::Carrier::kScore, -1};
  std::function<std::optional<double>(const host::GameSoFar&)> score_of;
  std::vector<Failure> failures;  // what the calls answer first, one per call
  int calls = 0;
  // Its own values of the moves (Player::EachMove), when set.
  std::function<host::MoveAnswers(const host::GameSoFar&)> each_move;

  class Player : public host::Player {
   public:
    explicit Player(ValuedFake* fake) : fake_(fake) {}
    std::string Name() const override { return "Valued Fake"; }
    std::string Source() const override { return "valued.rvs"; }
    ValueReport Values() const override { return fake_->values; }
    MoveAnswer Move(const host::GameSoFar& game) override {
      MoveAnswer answer;
      const size_t call = fake_->calls++;
      if (call < fake_->failures.size() && fake_->failures[call] != Failure::kNone) {
        answer.failure = fake_->failures[call];
        answer.reason = "crashed with SIGSEGV (Segmentation fault)";
        return answer;
      }
      answer.square = game::Squares(game::LegalMoves(game.current))[0];
      answer.score = fake_->score_of(game);
      return answer;
    }
    host::MoveAnswers EachMove(const host::GameSoFar& game) override {
      return fake_->each_move ? fake_->each_move(game) : host::MoveAnswers{};
    }

   private:
    ValuedFake* fake_;
  };

  std::string Nboard(const std::string& input) {
    host::EngineSlot engine([this](std::string*) { return std::make_unique<Player>(this); });
    std::string error;
    EXPECT_TRUE(engine.Open(&error)) << error;
    std::istringstream in(input);
    std::ostringstream out;
    EXPECT_EQ(host::RunNboard(engine, in, out), 0);
    return out.str();
  }
};

// The disc margin of the side to move, plus a quarter, so that a value
// turned the wrong way shows.
std::optional<double> MarginPlusAQuarter(const host::GameSoFar& game) {
  const game::Position& p = game.current;
  return game::CountDiscs(p.Own()) - game::CountDiscs(p.Other()) + 0.25;
}

// Worse for the side to move the later the square of the last move.
std::optional<double> LaterIsWorse(const host::GameSoFar& game) { return -game.moves.back() / 4.0; }

TEST(NboardHints, ValueEveryMoveBestFirst) {
  const std::string after_white_passed = "set game " + Ggf(kWhitePassesBoard, "W[PA]") + "\n";
  // Black a1, white b1, black to move: c1 takes the last white disc.
  const std::string last_move_ends = "set game " + Ggf("*O" + std::string(62, '-') + " *") + "\n";
  const struct {
    const char* name;
    std::function<std::optional<double>(const host::GameSoFar&)> score_of;
    int exact_empties;
    std::string input;
    std::string expected;
    int calls;
  } cases[] = {
      {"every move from the start, best first", LaterIsWorse, -1, "hint 64\n",
       "search E6 11.00 0 0\nsearch F5 9.25 0 0\nsearch C4 6.50 0 0\nsearch D3 4.75 0 0\n", 4},
      {"the best N of them", LaterIsWorse, -1, "hint 2\nhint 1\n",
       "search E6 11.00 0 0\nsearch F5 9.25 0 0\nsearch E6 11.00 0 0\n", 8},
      {"exact where the engine solves the position after the move", LaterIsWorse, 59, "hint 1\n",
       "search E6 11.00 0 100%\n", 4},
      {"not exact with one empty square more", LaterIsWorse, 58, "hint 1\n",
       "search E6 11.00 0 0\n", 4},
      {"a move without a value comes last",
       [](const host::GameSoFar& game) -> std::optional<double> {
         if (game.moves.back() == game::ParseSquare("f5")) return std::nullopt;
         return LaterIsWorse(game);
       },
       -1, "hint 4\n",
       "search E6 11.00 0 0\nsearch C4 6.50 0 0\nsearch D3 4.75 0 0\nsearch F5 0.00 0 0\n", 4},
      {"the side to move must pass: the opponent's value turned round", MarginPlusAQuarter, -1,
       "set game " + Ggf(kWhitePassesBoard) + "\nhint 4\n", "search PA 0.75 0 0\n", 1},
      {"the opponent must pass after c1: the value of the same side, not turned",
       MarginPlusAQuarter, -1, after_white_passed + "hint 4\n",
       "search C1 2.25 0 0\nsearch C3 1.75 0 0\n", 2},
      {"a move that ends the game: its disc margin, without an engine call", MarginPlusAQuarter, -1,
       last_move_ends + "hint 4\n", "search C1 3.00 0 100%\n", 0},
  };
  for (const auto& c : cases) {
    ValuedFake fake;
    fake.score_of = c.score_of;
    fake.values.exact_empties = c.exact_empties;
    EXPECT_EQ(fake.Nboard(c.input), c.expected) << c.name;
    EXPECT_EQ(fake.calls, c.calls) << c.name;
  }
}

// An answer for `square` worth `score`.
MoveAnswer Scored(const char* square, std::optional<double> score) {
  MoveAnswer answer;
  answer.square = game::ParseSquare(square);
  answer.score = score;
  return answer;
}

TEST(NboardHints, TheEnginesOwnValuesOfTheMovesComeFirst) {
  const host::MoveAnswers own = {
      true,
      {Scored("f5", 2.0), Scored("d3", 0.5), Scored("e6", 2.0), Scored("c4", std::nullopt)},
      std::nullopt};
  const struct {
    const char* name;
    host::MoveAnswers each;
    int exact_empties;
    std::string expected;
    int calls;
  } cases[] = {
      {"best first, ties in the engine's order, no value last, no other call", own, -1,
       "search F5 2.00 0 0\nsearch E6 2.00 0 0\nsearch D3 0.50 0 0\nsearch C4 0.00 0 0\n", 0},
      // The position's own empty squares count, not those after the move.
      {"exact where the engine solves the position", own, 60,
       "search F5 2.00 0 100%\nsearch E6 2.00 0 100%\nsearch D3 0.50 0 100%\n"
       "search C4 0.00 0 0\n",
       0},
      {"not exact with one empty square more", own, 59,
       "search F5 2.00 0 0\nsearch E6 2.00 0 0\nsearch D3 0.50 0 0\nsearch C4 0.00 0 0\n", 0},
      {"not given: the positions after the moves are asked",
       {},
       -1,
       "search E6 11.00 0 0\nsearch F5 9.25 0 0\nsearch C4 6.50 0 0\nsearch D3 4.75 0 0\n",
       4},
  };
  for (const auto& c : cases) {
    ValuedFake fake;
    fake.score_of = LaterIsWorse;
    fake.values.exact_empties = c.exact_empties;
    fake.each_move = [&](const host::GameSoFar&) { return c.each; };
    EXPECT_EQ(fake.Nboard("hint 64\n"), c.expected) << c.name;
    EXPECT_EQ(fake.calls, c.calls) << c.name;
  }
}

TEST(NboardHints, AFailureOfTheOwnValuesRestartsTheEngine) {
  ValuedFake fake;
  fake.score_of = LaterIsWorse;
  int opened = 0;
  fake.each_move = [&](const host::GameSoFar&) {
    host::MoveAnswers each;
    if (opened++ == 0) {
      each.failure = MoveAnswer{};
      each.failure->failure = Failure::kCrashed;
      each.failure->reason = "crashed with SIGSEGV (Segmentation fault)";
    }
    return each;
  };
  EXPECT_EQ(fake.Nboard("hint 1\nhint 1\n"),
            "status valued crashed with SIGSEGV (Segmentation fault); restarted in a fresh "
            "worker\n"
            "search E6 11.00 0 0\n");
}

TEST(NboardHints, AFailedEngineCallGivesAStatusLineAndNoHints) {
  ValuedFake fake;
  fake.score_of = LaterIsWorse;
  fake.failures = {Failure::kNone, Failure::kCrashed};
  EXPECT_EQ(fake.Nboard("hint 4\nhint 1\n"),
            "status valued crashed with SIGSEGV (Segmentation fault); restarted in a fresh "
            "worker\n"
            "search E6 11.00 0 0\n");
}

// ---------------------------------------------------------------- the plug-ins

// Every byte a GUI that reads Latin-1 at most can take: printable ASCII and
// the line ends.
bool PrintableAsciiLines(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return c == '\n' || (u >= 0x20 && u <= 0x7e);
  });
}

// The first `count` moves of kGameWithPasses as GGF moves.
std::string GgfMoves(size_t count) {
  std::string moves;
  for (size_t i = 0; i < count; ++i) {
    const std::string& move = kGameWithPasses[i];
    moves += (i % 2 == 0 ? "B[" : "W[") + (move == "--" ? std::string("PA") : move) + "]";
  }
  return moves;
}

std::vector<std::string> Lines(const std::string& text, const std::string& prefix) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with(prefix)) lines.push_back(line);
  }
  return lines;
}

TEST(NboardPlugins, EveryLineIsPrintableAsciiThroughTheGuisCommands) {
  // The GUI's own order, then a move into a pass for white (after a1), the
  // pass, hints of every size, learn and quit.
  const std::string session = "nboard 2\nset depth 12\nset game " + Ggf(kStartBoard, GgfMoves(48)) +
                              "\nset contempt 0\nping 1\ngo\nhint 1\nhint 2\nhint 4\nmove A1\n"
                              "set depth 12\nping 2\ngo\nhint 4\nmove PA\nping 3\nhint 64\nmove "
                              "H1\nlearn\nping 4\nquit\nping 5\n";
  for (const char* file : {"Kite.rvs", "Otter.rvs", "Bramble.zug", "Ember.zug"}) {
    const ProgramRun run = Reversi("nboard " + PluginPath(file), session);
    EXPECT_EQ(run.status, 0) << file << run.err;
    EXPECT_TRUE(PrintableAsciiLines(run.out)) << file << "\n" << run.out;
    const std::string stem = std::string(file).substr(0, std::string(file).find('.'));
    EXPECT_TRUE(run.out.starts_with("set myname " + stem + "\npong 1\n=== ")) << run.out;
    EXPECT_NE(run.out.find("pong 2\n=== PA\nsearch PA "), std::string::npos) << run.out;
    EXPECT_TRUE(
        run.out.ends_with("status move H1 is not legal for black; the game is unchanged\n"
                          "learned\npong 4\n"))
        << run.out;
  }
}

TEST(NboardPlugins, StatusLinesNameAPluginInAscii) {
  host_test::ScopedEnv env;
  env.Set("BROKEN_ZUG_MODE", "crash");
  // Broken.zug calls itself 壊れた.
  const ProgramRun run = Reversi("nboard " + host_test::BrokenZugPath(), "nboard 2\ngo\nping 1\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "set myname Broken\n"
            "status Broken crashed with SIGSEGV (Segmentation fault); restarted in a fresh "
            "worker\npong 1\n");
}

// What `hint 64` says of a position whose side to move must pass, from
// asking the plug-in at `path` directly about the position after the pass.
// `value_of` reads its answer (for the side to move of the position asked).
std::string PassHintFromDirectAnswer(const std::string& path, const std::string& record,
                                     const std::function<double(const MoveAnswer&)>& value_of) {
  std::string error;
  std::unique_ptr<host::Player> player = host::OpenPlayer(host::PluginSpec(path), {}, &error);
  EXPECT_TRUE(player) << error;
  if (!player) return {};
  host::TrackedGame game;
  EXPECT_TRUE(game.LoadGgf(record, &error)) << error;
  EXPECT_TRUE(game.MustPass());
  EXPECT_TRUE(game.Play(host::kPass));
  const MoveAnswer answer = player->Move(game.so_far());
  EXPECT_TRUE(answer.ok()) << answer.reason;
  const int empties = 64 - game::CountDiscs(game.current().black | game.current().white);
  char value[32];
  std::snprintf(value, sizeof value, "%.2f", -value_of(answer));
  return std::string("search PA ") + (std::string(value) == "-0.00" ? "0.00" : value) + " 0 " +
         (empties <= 10 ? "100%" : "0");
}

std::vector<std::string> Hints(const std::string& plugin, const std::string& record, int n) {
  const ProgramRun run =
      Reversi("nboard " + PluginPath(plugin),
              "set game " + record + "\nhint " + std::to_string(n) + "\nping 1\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.out.ends_with("pong 1\n")) << run.out;
  return Lines(run.out, "search ");
}

// Positions along kGameWithPasses: two openings; a middle game; 12 empty
// squares with a1, after which white must pass; 11 with white to pass; 11
// with black to move after the pass; 9, solved.
const size_t kPlies[] = {1, 2, 20, 48, 49, 50, 52};

// The value as the adapter writes it: two decimals, no "-0.00".
std::string TwoDecimals(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return std::string(text) == "-0.00" ? "0.00" : text;
}

// The hints are the engine's own values of each move at the depth of the move
// it plays (before, they were its answers to the positions after each move,
// at the depth of those positions, and their best was not always its move):
// the first is the move `go` plays, with the value the engine gives the
// position, and every legal move is listed once, best first.
TEST(NboardPlugins, TheBestHintIsTheMoveAndValueOfGo) {
  const struct {
    const char* file;
    std::function<double(const MoveAnswer&)> value_of;
  } engines[] = {
      {"Kite.rvs", [](const MoveAnswer& answer) { return *answer.score; }},
      {"Ember.zug", [](const MoveAnswer& answer) { return *host::EmberStateValue(answer.remark); }},
  };
  for (const auto& engine : engines) {
    std::string error;
    std::unique_ptr<host::Player> direct =
        host::OpenPlayer(host::PluginSpec(PluginPath(engine.file)), {}, &error);
    ASSERT_TRUE(direct) << error;
    for (const size_t plies : kPlies) {
      SCOPED_TRACE(std::string(engine.file) + " after " + std::to_string(plies) + " plies");
      const std::string record = Ggf(kStartBoard, GgfMoves(plies));
      host::TrackedGame game;
      ASSERT_TRUE(game.LoadGgf(record, &error)) << error;
      const std::vector<std::string> hints = Hints(engine.file, record, 64);
      if (game.MustPass()) {
        EXPECT_EQ(hints, std::vector<std::string>{PassHintFromDirectAnswer(
                             PluginPath(engine.file), record, engine.value_of)});
        continue;
      }
      ASSERT_EQ(hints.size(),
                static_cast<size_t>(game::CountDiscs(game::LegalMoves(game.current()))));
      const MoveAnswer answer = direct->Move(game.so_far());
      ASSERT_TRUE(answer.ok()) << answer.reason;
      std::string move = game::SquareName(answer.square);
      move[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(move[0])));
      EXPECT_TRUE(hints[0].starts_with("search " + move + " " +
                                       TwoDecimals(engine.value_of(answer)) + " 0 "))
          << hints[0];
      // The root solves with 10 empty squares or fewer, and only then.
      const int empties = 64 - game::CountDiscs(game.current().black | game.current().white);
      double previous = 1e9;
      for (const std::string& line : hints) {
        EXPECT_EQ(line.ends_with(" 0 100%"), empties <= 10) << line;
        const double value = std::stod(line.substr(10));
        EXPECT_LE(value, previous) << line;
        previous = value;
      }
      const ProgramRun go =
          Reversi("nboard " + PluginPath(engine.file), "set game " + record + "\ngo\nping 1\n");
      EXPECT_TRUE(go.out.starts_with("=== " + move + "/")) << go.out;
    }
  }
}

// The position of the first report: the hints used to rank C5 third.
TEST(NboardPlugins, KiteHintsAfterF5D6StartWithTheMoveItPlays) {
  const ProgramRun run =
      Reversi("nboard " + PluginPath("Kite.rvs"),
              "set game " + Ggf(kStartBoard, "B[F5]W[D6]") + "\ngo\nhint 1\nping 1\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.out.starts_with("=== C5/-0.19/")) << run.out;
  EXPECT_NE(run.out.find("\nsearch C5 -0.19 0 0\npong 1\n"), std::string::npos) << run.out;
}

TEST(NboardPlugins, SolvedHintsAreTheMarginsForBothEngines) {
  // Solved to the end, both engines know every move's margin (here every
  // line fills the board: Ember maximises its discs, Kite the margin).
  const std::string solved = Ggf(kStartBoard, GgfMoves(52));
  const std::vector<std::string> ember = Hints("Ember.zug", solved, 64);
  EXPECT_EQ(ember, Hints("Kite.rvs", solved, 64));
  for (const std::string& line : ember) EXPECT_TRUE(line.ends_with(" 0 100%")) << line;
}

TEST(NboardPlugins, EnginesWithoutValuesHintTheirMoveAlone) {
  const std::string record = Ggf(kStartBoard, GgfMoves(20));
  for (const char* file : {"Otter.rvs", "Bramble.zug"}) {
    const ProgramRun run =
        Reversi("nboard " + PluginPath(file), "set game " + record + "\ngo\nhint 4\n");
    EXPECT_EQ(run.status, 0) << run.err;
    std::smatch move;
    ASSERT_TRUE(std::regex_match(run.out, move,
                                 std::regex("=== ([A-H][1-8])/[0-9.]*/[0-9.]+\n"
                                            "search ([A-H][1-8]) 0.00 0 0\n")))
        << file << "\n"
        << run.out;
    if (std::string(file) == "Bramble.zug") EXPECT_EQ(move[1], move[2]);
  }
}

}  // namespace
