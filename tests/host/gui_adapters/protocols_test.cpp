// The NBoard and GTP adapters: scripted sessions with a fast fake player (a
// table of input lines and the exact answers), and end-to-end runs of
// `reversi nboard` / `reversi gtp` with real and broken plug-ins.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "child_count.h"
#include "host/gui_adapters/gtp_adapter.h"
#include "host/gui_adapters/nboard_adapter.h"
#include "host/gui_adapters/tracked_game.h"
#include "host/input/bounded_line.h"
#include "host_test_support.h"
#include "protocol_test_support.h"

namespace {

using host::Failure;
using host::MoveAnswer;
using namespace protocol_test;

// Plays the lowest legal square with a fixed score.  `failures` lists what
// the calls of every player the factory opens answer first, one per call:
// all players share it, as workers restarted after a crash share a plug-in.
struct FakeEngine {
  // Copied into each successful answer. Setting it to nullopt stands for an engine that gives no
  // value, which NBoard shows as an empty field, as in "=== D3//0.00".
  std::optional<double> score = 1.25;
  // Indexed by the running call number, so the position in the list decides which request fails. A
  // kNone entry plays normally, and so does every call past the end of the list; an empty list
  // never fails.
  std::vector<Failure> failures;
  // Counts factory calls, the first opening included, so a session with two restarts ends at 3.
  int opened = 0;
  // Counts the calls of all players together, failed ones included. It lives here and not in
  // Player, because a restart creates a new Player, which would otherwise begin the failure list
  // again.
  int calls = 0;

  // The returned function and the players it makes keep a raw pointer to this object. The
  // FakeEngine must therefore stay in place and outlive the EngineSlot; the helpers below see to
  // that by taking the fake by reference and holding the slot as a local.
  host::PlayerFactory Factory() {
    return [this](std::string*) -> std::unique_ptr<host::Player> {
      ++opened;
      return std::make_unique<Player>(this);
    };
  }

  class Player : public host::Player {
   public:
    explicit Player(FakeEngine* engine) : engine_(engine) {}
    std::string Name() const override { return "Fake Engine"; }
    std::string Source() const override { return "fake"; }
    MoveAnswer Move(const host::GameSoFar& game) override {
      MoveAnswer answer;
      // The counter goes up before the failure check, so a failing call uses up its entry.
      // Otherwise the same failure would come back after every restart.
      const size_t call = engine_->calls++;
      if (call < engine_->failures.size() && engine_->failures[call] != Failure::kNone) {
        answer.failure = engine_->failures[call];
        // The reasons have no subject, because the adapter puts the engine's name in front:
        // "crashed with ..." becomes "status fake crashed with ..." in NBoard and "? Fake Engine
        // crashed with ..." in GTP. The exact wording is part of the expected output further down.
        switch (answer.failure) {
          case Failure::kTimedOut:
            answer.reason = "exceeded the time limit of 1 s";
            break;
          case Failure::kCrashed:
            answer.reason = "crashed with SIGSEGV (Segmentation fault)";
            break;
          default:
            answer.reason = "played a1, which is not a legal move";
        }
        return answer;
      }
      // Needs a side to move that has a legal move, since element 0 of an empty list does not
      // exist. Positions with a forced pass or a finished game must be answered by the adapter
      // without asking the player. From the start position black may play d3, c4, f5 or e6, and d3
      // comes first; after f5 white may play f4, d6 or f6, and f4 comes first. The expected
      // answers below rest on this order.
      answer.square = game::Squares(game::LegalMoves(game.current))[0];
      answer.score = engine_->score;
      return answer;
    }

   private:
    FakeEngine* engine_;
  };
};

// Runs one whole session in memory and returns everything the adapter wrote. The slot is opened
// before the adapter runs, which accounts for the first count in `opened`. The end of the string
// acts as the GUI closing its pipe, and the result must be 0 even if commands were refused on the
// way. EXPECT is used because gtest's ASSERT macros cannot return from a function that has a
// result.
std::string Nboard(FakeEngine& fake, const std::string& input) {
  host::EngineSlot engine(fake.Factory());
  std::string error;
  EXPECT_TRUE(engine.Open(&error)) << error;
  std::istringstream in(input);
  std::ostringstream out;
  EXPECT_EQ(host::RunNboard(engine, in, out), 0);
  return out.str();
}

// The GTP counterpart of Nboard(), with the same rules for opening, end of input and result.
std::string Gtp(FakeEngine& fake, const std::string& input) {
  host::EngineSlot engine(fake.Factory());
  std::string error;
  EXPECT_TRUE(engine.Open(&error)) << error;
  std::istringstream in(input);
  std::ostringstream out;
  EXPECT_EQ(host::RunGtp(engine, in, out), 0);
  return out.str();
}

// One scripted run: the complete input and the complete output, compared byte for byte. `name` is
// printed when they differ.
struct Session {
  const char* name;
  std::string input;
  std::string expected;
};

// ---------------------------------------------------------------- NBoard

TEST(NboardSession, AnswersEveryCommandAsScripted) {
  // Ten characters over the limit, so the line is refused wherever the exact boundary lies. The
  // expected text spells the limit out as 65536 and has to change together with kMaxLineLength.
  const std::string too_long(host::kMaxLineLength + 10, 'x');
  // Each script starts from a new game, and its later answers show what earlier commands did to
  // the board. In the row with evals and times, f5, D6 and C3 are played, so white is to move;
  // both spellings of a pass are refused because white has moves, and the last "go" still finds
  // white's lowest square, D3. A command that should change nothing is followed by "go" for the
  // same reason. The hint rows show 0.00 although Move returns 1.25: the score of a plain move is
  // not passed on as a hint value.
  const std::vector<Session> sessions = {
      {"hello: the name as one token", "nboard 2\n", "set myname fake\n"},
      {"another version is named, then answered", "nboard 1\n",
       "status this engine speaks NBoard protocol version 2\nset myname fake\n"},
      {"go answers without playing the move", "go\ngo\n", "=== D3/1.25/0.00\n=== D3/1.25/0.00\n"},
      {"move plays for the side to move", "move F5\ngo\n", "=== F4/1.25/0.00\n"},
      {"moves with evals and times, passes in any spelling refused while a move exists",
       "move f5//2.449\nmove D6/0.00\nmove C3/-1.5/0.2\nmove pass\nmove --\ngo\n",
       "status move pass is not legal for white; the game is unchanged\n"
       "status move -- is not legal for white; the game is unchanged\n"
       "=== D3/1.25/0.00\n"},
      {"an illegal move is refused and changes nothing", "move A1\nmove D3\nmove D3\ngo\n",
       "status move A1 is not legal for black; the game is unchanged\n"
       "status move D3 is not legal for white; the game is unchanged\n=== C3/1.25/0.00\n"},
      {"malformed commands get a status line",
       "move\nmove Z9\nmove F5 F6\nhint\nhint 0\nhint x\nping\nping x\nset depth x\n"
       "set depth 0\nset contempt y\n",
       "status move needs one move, as in \"move F5\"\n"
       "status move Z9: \"Z9\" is not a move\n"
       "status move needs one move, as in \"move F5\"\n"
       "status hint needs a positive number of moves\n"
       "status hint needs a positive number of moves\n"
       "status hint needs a positive number of moves\n"
       "status ping needs a number\nstatus ping needs a number\n"
       "status set depth needs a positive whole number\n"
       "status set depth needs a positive whole number\n"
       "status set contempt needs a number\n"},
      {"unknown and empty lines are ignored, depth and contempt accepted",
       "analyze\nfoo bar\n\n   \nset depth 20\nset contempt -3\nset other 1\nset\nping 2\n",
       "pong 2\n"},
      {"learn", "learn\n", "learned\n"},
      {"hint from an engine without values: its move alone, EVAL 0.00", "hint 4\nmove F5\nhint 1\n",
       "search D3 0.00 0 0\nsearch F4 0.00 0 0\n"},
      {"set game replays the record", "set game " + Ggf(kStartBoard, "B[f5]W[d6]") + "\ngo\n",
       "=== C3/1.25/0.00\n"},
      {"set game ending with a pass: the other side is to move",
       "set game " + Ggf(kWhitePassesBoard, "W[PA]") + "\ngo\n", "=== C1/1.25/0.00\n"},
      {"set game with a pass left out: the move counts after an implied pass",
       "set game " + Ggf(kWhitePassesBoard, "B[c1]") + "\ngo\n", "=== PA\n"},
      {"set game that is malformed or illegal changes nothing",
       "move F5\nset game (;GM[Othello]BO[8 x];)\nset game " + Ggf(kStartBoard, "B[a1]") +
           "\nset game " + Ggf(kStartBoard, "B[PA]") + "\nset game (;GM[Go]BO[8 " + kStartBoard +
           "];)\ngo\n",
       "status set game refused (BO is not an 8x8 board); the game is unchanged\n"
       "status set game refused (move 1 (black a1) is not legal); the game is unchanged\n"
       "status set game refused (move 1 (black PA) is not legal); the game is unchanged\n"
       "status set game refused (not an Othello record (GM is not Othello)); the game is "
       "unchanged\n"
       "=== F4/1.25/0.00\n"},
      {"a side that must pass: go answers PA, hint the pass",
       "set game " + Ggf(kWhitePassesBoard) + "\ngo\nhint 1\nmove PA\ngo\n",
       "=== PA\nsearch PA 0.00 0 0\n=== C1/1.25/0.00\n"},
      {"black must pass too", "set game " + Ggf(kBlackPassesBoard) + "\ngo\nmove pass\ngo\n",
       "=== PA\n=== C1/1.25/0.00\n"},
      {"a finished game: go answers PA, a move or pass is refused",
       "set game " + Ggf(kOverBoard) + "\ngo\nhint 1\nmove PA\nping 1\n",
       "=== PA\nstatus the game is over: no moves to evaluate\n"
       "status move PA is not legal for white; the game is unchanged\npong 1\n"},
      {"the GUI's order before a search, with ping numbers that jump",
       "nboard 2\nset game " + Ggf(kStartBoard) +
           "\nset contempt 0\nset depth 20\nping 5\ngo\nping 9\nmove F5/0.50/1.2\n"
           "set depth 20\nping 31\nhint 4\nping 32\nmove F4\nping 1000\ngo\n",
       "set myname fake\npong 5\n=== D3/1.25/0.00\npong 9\npong 31\n"
       "search F4 0.00 0 0\npong 32\npong 1000\n=== C3/1.25/0.00\n"},
      {"an over-long line is skipped with a status line", "ping 1\n" + too_long + "\nping 2\n",
       "pong 1\nstatus a line of more than 65536 characters was ignored\npong 2\n"},
      {"Windows line ends", "ping 7\r\ngo\r\n", "pong 7\n=== D3/1.25/0.00\n"},
      {"end of input in the middle of a search: the answer, then the end", "ping 3\ngo",
       "pong 3\n=== D3/1.25/0.00\n"},
      {"quit ends the session", "quit\nping 1\n", ""},
  };
  for (const Session& session : sessions) {
    // A new fake for each row keeps the call count and the failure list of one session out of the
    // next.
    FakeEngine fake;
    EXPECT_EQ(Nboard(fake, session.input), session.expected) << session.name;
  }
}

TEST(NboardSession, EngineWithoutScoreLeavesTheEvalOut) {
  FakeEngine fake;
  fake.score = std::nullopt;
  // Only the "===" line can leave the eval empty between its slashes. The "search" line keeps a
  // number in that place, so it still says 0.00.
  EXPECT_EQ(Nboard(fake, "go\nhint 1\n"), "=== D3//0.00\nsearch D3 0.00 0 0\n");
}

TEST(NboardSession, GameWithPassesOnBothSides) {
  FakeEngine fake;
  std::string input;
  std::string expected;
  for (const std::string& move : kGameWithPasses) {
    // "--" marks a pass in the move list. The "go" sent just before it checks that the adapter
    // itself recognises the forced pass; the fake would have no square to choose from.
    if (move == "--") {
      input += "go\n";
      expected += "=== PA\n";
    }
    input += "move " + move + "\n";
  }
  // The game is over here. "go" still gets PA as its answer, but a pass is not a legal move any
  // more and is refused.
  input += "go\nmove PA\n";
  expected += "=== PA\nstatus move PA is not legal for black; the game is unchanged\n";
  EXPECT_EQ(Nboard(fake, input), expected);
}

TEST(NboardSession, CrashOrTimeOutGivesStatusAndAFreshEngine) {
  FakeEngine fake;
  // One entry per request that reaches the engine, and the hint takes one too: the first go
  // crashes, the second plays D3, the hint times out, the third go gives an illegal move, and the
  // fourth is past the list and plays D3. A failed request is not tried again by the adapter; it
  // gets its status line and nothing else.
  fake.failures = {Failure::kCrashed, Failure::kNone, Failure::kTimedOut, Failure::kIllegal};
  const std::string out = Nboard(fake, "go\ngo\nhint 1\ngo\ngo\n");
  EXPECT_EQ(out,
            "status fake crashed with SIGSEGV (Segmentation fault); restarted in a fresh "
            "worker\n"
            "=== D3/1.25/0.00\n"
            "status fake exceeded the time limit of 1 s; restarted in a fresh worker\n"
            "status fake played a1, which is not a legal move\n"
            "=== D3/1.25/0.00\n");
  // Opened at the start and after each of the two failures that end a
  // worker; a wrong answer keeps it.
  EXPECT_EQ(fake.opened, 3);
}

// ---------------------------------------------------------------- GTP

TEST(GtpSession, AnswersEveryCommandAsScripted) {
  const std::string too_long(host::kMaxLineLength + 10, 'x');
  // A reply is "=" or "?", the id if one was sent, the text, and then an empty line, hence the
  // "\n\n" after each. Unlike NBoard's "go", genmove plays its move: after "genmove black" answers
  // d3, white's f4 is illegal, whereas after f5 it is legal. The scores are disc differences: f5
  // turns 2-2 into 4-1, so B+3. In "protocol\x01_version" the underscore ends the hex escape, and
  // the control character is dropped before the command is looked up.
  const std::vector<Session> sessions = {
      {"Quarry's start-up: four commands at once, no ids",
       "protocol_version\nname\nversion\nlist_commands\nlist_games\nset_game Othello\n"
       "boardsize 8\nclear_board\ngenmove black\nplay white f4\n",
       "= 2\n\n= Fake Engine\n\n= fake\n\n"
       "= protocol_version\nname\nversion\nknown_command\nlist_commands\nlist_games\n"
       "set_game\nboardsize\nclear_board\nkomi\nplay\ngenmove\nreg_genmove\nundo\nshowboard\n"
       "final_score\ntime_settings\ntime_left\nquit\n\n"
       "= Othello\n\n=\n\n=\n\n=\n\n= d3\n\n? illegal move\n\n"},
      {"ids are echoed on success and failure", "1 protocol_version\n22 boardsize 9\n007 name\n",
       "=1 2\n\n?22 unacceptable size\n\n=007 Fake Engine\n\n"},
      {"known_command", "known_command genmove\nknown_command fly\nknown_command\n",
       "= true\n\n= false\n\n? syntax error\n\n"},
      {"set_game takes Othello in any case only",
       "set_game othello\nset_game OTHELLO\nset_game Go\nset_game\n",
       "=\n\n=\n\n? unsupported game\n\n? syntax error\n\n"},
      {"boardsize 8 only", "boardsize 8\nboardsize 19\nboardsize x\n",
       "=\n\n? unacceptable size\n\n? syntax error\n\n"},
      {"komi and the clock are accepted once well-formed",
       "komi 0\nkomi 6.5\nkomi x\ntime_settings 300 0 0\ntime_left black 120 0\n"
       "time_left w 5 0\ntime_settings 1 2\ntime_left green 1 1\n",
       "=\n\n=\n\n? syntax error\n\n=\n\n=\n\n=\n\n? syntax error\n\n? syntax error\n\n"},
      {"play: any case, illegal moves and syntax refused",
       "play B F5\nplay white D6\nplay b a1\nplay x c3\nplay b z9\nplay b\nplay b pass\n"
       "genmove b\n",
       "=\n\n=\n\n? illegal move\n\n? syntax error\n\n? syntax error\n\n? syntax error\n\n"
       "? illegal move\n\n= c3\n\n"},
      {"play for the colour not to move is refused while that side can move",
       "play w d3\ngenmove w\nreg_genmove white\n",
       "? illegal move\n\n? it is black's turn\n\n? it is black's turn\n\n"},
      {"reg_genmove answers without playing",
       "reg_genmove b\nreg_genmove b\ngenmove b\ngenmove w\n", "= d3\n\n= d3\n\n= d3\n\n= c3\n\n"},
      {"undo takes back one move, and refuses at the start",
       "undo\nplay b f5\nplay w f4\nundo\ngenmove w\nundo\nundo\nundo\n",
       "? cannot undo\n\n=\n\n=\n\n=\n\n= f4\n\n=\n\n=\n\n? cannot undo\n\n"},
      {"showboard: a1 at the top left", "play b d3\nshowboard\n",
       "=\n\n= \n  a b c d e f g h\n1 . . . . . . . .\n2 . . . . . . . .\n"
       "3 . . . X . . . .\n4 . . . X X . . .\n5 . . . X O . . .\n6 . . . . . . . .\n"
       "7 . . . . . . . .\n8 . . . . . . . .\nblack (X) 4, white (O) 1; white to move\n\n"},
      {"final_score of an unfinished game counts the discs",
       "final_score\nplay b f5\nfinal_score\n", "= 0\n\n=\n\n= B+3\n\n"},
      {"clear_board starts again", "play b f5\nclear_board\ngenmove b\n", "=\n\n=\n\n= d3\n\n"},
      {"comments, tabs, control characters and Windows line ends",
       "# a comment\n  \n5\tname # trailing\r\nprotocol\x01_version\n",
       "=5 Fake Engine\n\n= 2\n\n"},
      {"unknown commands and bad ids", "fly\n3 fly\n12x name\n9\n",
       "? unknown command\n\n?3 unknown command\n\n? syntax error\n\n?9 syntax error\n\n"},
      {"an over-long line is answered and skipped",
       "1 name\n" + too_long + "\n2 protocol_version\n",
       "=1 Fake Engine\n\n? line longer than 65536 characters\n\n=2 2\n\n"},
      {"end of input in the middle of a search: the answer, then the end", "genmove b", "= d3\n\n"},
      {"quit answers, then ends the session", "quit\nname\n", "=\n\n"},
  };
  for (const Session& session : sessions) {
    FakeEngine fake;
    EXPECT_EQ(Gtp(fake, session.input), session.expected) << session.name;
  }
}

// Quarry never sends a pass: the waiting side's moves come twice in a row.
// A match runner sends them; both play the same game.
TEST(GtpSession, GameWithPassesOnBothSides) {
  for (const bool explicit_passes : {false, true}) {
    std::string input;
    std::string expected;
    bool black = true;
    for (const std::string& move : kGameWithPasses) {
      // In the implied run the pass is left out of the input and so has no reply of its own; the
      // adapter has to work it out from the next move's colour.
      if (move != "--" || explicit_passes) {
        input +=
            std::string("play ") + (black ? "b " : "w ") + (move == "--" ? "pass" : move) + "\n";
        expected += "=\n\n";
      }
      // Switches on every entry, even on a pass that was not sent. The pass still takes a turn in
      // the list, and skipping it would give all later moves the wrong colour.
      black = !black;
    }
    input += "final_score\ngenmove b\nundo\nfinal_score\n";
    // At the end genmove answers "pass" without recording a move, so undo takes back the last real
    // one. That was white's, and it turned six discs: 1 + 2 * 6 = 13, the step from B+29 to B+16.
    // Had the pass been recorded, undo would have removed just that and the score would have
    // stayed at B+16.
    expected += "= B+16\n\n= pass\n\n=\n\n= B+29\n\n";
    FakeEngine fake;
    EXPECT_EQ(Gtp(fake, input), expected) << (explicit_passes ? "explicit" : "implied");
  }
}

TEST(GtpSession, GenmoveForTheSideThatMustPassAnswersPass) {
  // Up to a1 then white must pass: asked for white, the engine passes; asked
  // for black twice in a row (Quarry), it moves for black.
  std::string moves;
  bool black = true;
  for (const std::string& move : kGameWithPasses) {
    // Stops at the first pass and leaves it out, so white is to move without a legal move.
    if (move == "--") break;
    moves += std::string("play ") + (black ? "b " : "w ") + move + "\n";
    black = !black;
  }
  FakeEngine fake;
  // reg_genmove shows white's pass without playing it. "genmove b" then implies that pass and
  // plays a2, and undo takes back both, so it is white's turn again. This time genmove plays the
  // pass for white, and black's a2 follows it as an ordinary next move.
  const std::string out =
      Gtp(fake, moves + "reg_genmove w\ngenmove b\nundo\ngenmove w\ngenmove b\n");
  // Compares the tail alone, since one empty "=" reply for each play comes before it.
  EXPECT_TRUE(out.ends_with("= pass\n\n= a2\n\n=\n\n= pass\n\n= a2\n\n")) << out;
}

TEST(GtpSession, CrashOrTimeOutGivesAnErrorAndAFreshEngine) {
  FakeEngine fake;
  fake.failures = {Failure::kCrashed, Failure::kTimedOut};
  // All three requests are for black: a failed genmove leaves the board and the turn as they were,
  // so the third, past the end of the failure list, still gets d3 from the start position. The id
  // 7 shows that numbering works as usual after restarts.
  EXPECT_EQ(Gtp(fake, "genmove b\ngenmove b\n7 genmove b\n"),
            "? Fake Engine crashed with SIGSEGV (Segmentation fault); restarted in a fresh "
            "worker\n\n"
            "? Fake Engine exceeded the time limit of 1 s; restarted in a fresh worker\n\n"
            "=7 d3\n\n");
  EXPECT_EQ(fake.opened, 3);
}

TEST(TrackedGame, UndoTakesBackTheImpliedPassesWithTheMove) {
  host::TrackedGame game;
  std::string error;
  ASSERT_TRUE(game.LoadGgf(Ggf(kWhitePassesBoard), &error)) << error;
  // White is to move but has no legal move, so a black move is accepted and white's pass is
  // recorded in front of it: two entries from one call.
  ASSERT_TRUE(game.Play(game::Colour::Black, game::ParseSquare("c1")));  // after white's pass
  EXPECT_EQ(game.so_far().moves, (std::vector<int>{host::kPass, game::ParseSquare("c1")}));
  // One Undo has to remove both entries. If it took back c1 alone, the pass would stay in the list
  // and black, not white, would be to move. The second Undo below returns false because nothing is
  // left.
  ASSERT_TRUE(game.Undo());
  EXPECT_TRUE(game.so_far().moves.empty());
  EXPECT_EQ(game.current().to_move, game::Colour::White);
  EXPECT_FALSE(game.Undo());
}

// ---------------------------------------------------------------- the program

TEST(ProtocolProgram, EveryPluginAnswersBothProtocols) {
  for (const char* file : {"Kite.rvs", "Otter.rvs", "Bramble.zug", "Ember.zug"}) {
    const ProgramRun nboard = Reversi("nboard " + PluginPath(file),
                                      "nboard 2\nset game " + Ggf(kStartBoard, "B[f5]W[d6]") +
                                          "\nset depth 12\nping 1\ngo\nmove C3\nhint 1\nping 2\n");
    EXPECT_EQ(nboard.status, 0) << file << nboard.err;
    // The .rvs plug-ins send a score with their move and the .zug ones do not, so for the latter
    // the pattern expects nothing between the two slashes. The hint line has a number for both
    // kinds.
    const bool scored = std::string(file).ends_with(".rvs");
    const std::string eval = scored ? "-?[0-9]+\\.[0-9]{2}" : "";
    // regex_match has to cover the whole output, so an extra line from the plug-in or the adapter
    // fails the test. The moves are left open, because real engines choose their own.
    EXPECT_TRUE(std::regex_match(
        nboard.out,
        std::regex("set myname [^ \n]+\npong 1\n=== [A-H][1-8]/" + eval +
                   "/[0-9]+\\.[0-9]{2}\nsearch [A-H][1-8] -?[0-9]+\\.[0-9]{2} 0 0\npong 2\n")))
        << file << "\n"
        << nboard.out;

    // After f5 white has exactly the replies d6, f4 and f6, which is why the pattern for id 4
    // lists them. Black's answer to id 5 depends on that choice and may be any square.
    const ProgramRun gtp =
        Reversi("gtp " + PluginPath(file),
                "1 list_games\n2 boardsize 8\n3 play b f5\n4 genmove w\n5 genmove b\n6 version\n");
    EXPECT_EQ(gtp.status, 0) << file << gtp.err;
    // GUIs show the name and then the version: the release and the interface.
    EXPECT_TRUE(std::regex_match(
        gtp.out, std::regex("=1 Othello\n\n=2\n\n=3\n\n=4 (d6|f4|f6)\n\n=5 [a-h][1-8]\n\n"
                            "=6 [0-9]+\\.[0-9]+\\.[0-9]+ \\((Rvs|zug)( [0-9]+)?\\)\n\n")))
        << file << "\n"
        << gtp.out;
  }
}

TEST(ProtocolProgram, KiteSendsItsScoreAsTheEval) {
  // Nine empty squares: Kite solves exactly, a whole number of discs for the
  // side to move.
  std::string moves;
  // The first 52 entries hold one pass, so 51 discs are added to the four at the start: 64 - 55 =
  // 9 empty squares. Passes count as turns in the list, so even indexes are black's, and after
  // index 51 black is to move.
  for (size_t i = 0; i < 52; ++i) {
    const std::string& move = kGameWithPasses[i];
    moves += (i % 2 == 0 ? "B[" : "W[") + (move == "--" ? std::string("PA") : move) + "]";
  }
  const ProgramRun run = Reversi("nboard Kite", "set game " + Ggf(kStartBoard, moves) + "\ngo\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(std::regex_match(run.out, std::regex("=== [A-H][1-8]/-?[0-9]+\\.00/[0-9.]+\n")))
      << run.out;
}

TEST(ProtocolProgram, StrayOutputOfAPluginNeverReachesTheGui) {
  host_test::ScopedEnv env;
  // Set before the program starts, because a child process gets its environment at that moment.
  env.Set("BROKEN_RVS_PRINT", "stray output of the plug-in");
  const ProgramRun run = Reversi("gtp " + host_test::BrokenRvsPath(), "genmove b\n");
  EXPECT_EQ(run.status, 0) << run.err;
  // Standard output carries the protocol, and a GUI would take a stray line for a reply. The text
  // must turn up on standard error instead, so it is kept for whoever looks into the problem.
  EXPECT_EQ(run.out, "= d3\n\n");
  EXPECT_NE(run.err.find("stray output of the plug-in\n"), std::string::npos) << run.err;
}

TEST(ProtocolProgram, CrashedAndHangingPluginsAreRestarted) {
  host_test::ScopedEnv env;
  // Each fresh worker plays one legal move, then fails.
  env.Set("BROKEN_ZUG_AFTER", "1");
  for (const char* mode : {"crash", "hang"}) {
    env.Set("BROKEN_ZUG_MODE", mode);
    // The first genmove uses up the worker's one good move, the second fails, and the third goes
    // to a fresh worker. That one answers c3, white's lowest reply to d3, which shows that the
    // adapter kept the game and the failed request played nothing. The short time limit keeps the
    // hanging case from waiting for the default minute.
    const ProgramRun gtp = Reversi("gtp " + host_test::BrokenZugPath() + " --time-limit 0.5",
                                   "1 genmove b\n2 genmove w\n3 genmove w\n");
    EXPECT_EQ(gtp.status, 0) << gtp.err;
    const std::string failure = std::string(mode) == "crash"
                                    ? "crashed with SIGSEGV \\(Segmentation fault\\)"
                                    : "exceeded the time limit of 0.5 s";
    EXPECT_TRUE(std::regex_match(gtp.out, std::regex("=1 d3\n\n\\?2 \\S+ " + failure +
                                                     "; restarted in a fresh worker\n\n=3 c3\n\n")))
        << mode << "\n"
        << gtp.out;

    // "go" does not play its answer, so "move D3" has to do it before white is asked. The ping
    // after the failure shows that the session goes on and the replies stay in order.
    const ProgramRun nboard = Reversi("nboard " + host_test::BrokenZugPath() + " --time-limit 0.5",
                                      "go\nmove D3\ngo\nping 4\ngo\n");
    EXPECT_EQ(nboard.status, 0) << nboard.err;
    EXPECT_TRUE(std::regex_match(
        nboard.out, std::regex("=== D3//[0-9.]+\nstatus \\S+ " + failure +
                               "; restarted in a fresh worker\npong 4\n=== C3//[0-9.]+\n")))
        << mode << "\n"
        << nboard.out;
  }
}

TEST(ProtocolProgram, EndOfInputEndsTheWorkerCleanly) {
  host_test::TempDir dir;
  host_test::ScopedEnv env;
  const std::string log = host_test::PluginLogIn(dir, env, "calls");
  env.Set("BROKEN_LOG", log);
  // The input stops right after "go", without a line end, so the adapter meets the end of input
  // while a request is still to be answered.
  const ProgramRun run = Reversi("nboard " + host_test::BrokenZugPath(), "nboard 2\ngo");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(std::regex_search(run.out, std::regex("=== D3//")));
  // The worker was told to unload the plug-in, which calls zug_finish.
  const std::string calls = ReadFile(log);
  // "finish" must be the last entry: the plug-in is not called again after it has been unloaded.
  EXPECT_TRUE(calls.ends_with("finish\n")) << calls;
}

TEST(ProtocolProgram, AGuiThatGoesDuringASearchEndsItAtOnce) {
  // A plug-in that never answers, with the default time limit (a minute):
  // the adapter ends as soon as the GUI closes its pipes, and the worker
  // with it.
  const std::string mark = "ADAPTER_MARK=" + std::to_string(getpid());
  const struct {
    const char* protocol;
    const char* request;
  } cases[] = {{"nboard", "go\n"}, {"gtp", "genmove b\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.protocol);
    host_test::ScopedEnv env;
    // Both variables must be set before HostRun starts the program, so that the adapter and its
    // worker inherit them.
    env.Set("BROKEN_ZUG_MODE", "hang").Set("ADAPTER_MARK", std::to_string(getpid()));
    host_test::HostRun run({c.protocol, host_test::BrokenZugPath()}, c.request, true);
    // Thirty seconds is well below the default time limit of a minute, so ending in time shows
    // that the closed pipes stopped the search and not the limit.
    EXPECT_TRUE(run.EndsWithin(30.0));
    // The adapter's own exit is not enough: a worker left hanging would still carry the mark in
    // its environment and be counted here.
    EXPECT_EQ(host_test::MarkedAfterWaiting(mark), 0);
  }
}

TEST(ProtocolProgram, WrongUsage) {
  // Status 2 stands for a wrong command line, here a missing plug-in or one argument too many.
  // Status 1 stands for a well-formed command whose engine cannot be opened.
  EXPECT_EQ(Reversi("gtp", "").status, 2);
  EXPECT_EQ(Reversi("nboard Kite extra", "").status, 2);
  const ProgramRun missing = Reversi("gtp NoSuchEngine", "");
  EXPECT_EQ(missing.status, 1);
  // Nothing may go to standard output even on failure, since a GUI would read it as protocol.
  EXPECT_EQ(missing.out, "");
}

}  // namespace
