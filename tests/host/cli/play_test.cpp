// A person against an engine: through streams for the rules of the dialogue,
// and through a pseudo-terminal with the real program for a whole game.
#include "host/cli/play.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>

#include "command_outcome.h"
#include "host/lineup/player_kinds.h"
#include "host/notation/position_text.h"
#include "host_test_support.h"

namespace {

// Plays games between a scripted person and an engine, by two routes. Play hands a string of typed
// lines to host::RunPlay and returns its status with all it printed, which suits exact checks of
// single messages. Terminal starts the built program in a pseudo-terminal, where typing and
// reading take turns: wait for a prompt, type, wait again. The routes differ on a wrong move: from
// a stream it ends the game with status 1, while at a terminal the move is asked for again.
struct PlayResult {
  int status;
  // Holds the error messages as well, since RunPlay is given a single stream to write to.
  std::string output;
};

// By default the person has black at the start position against Otter. The engine is opened anew
// for each call, so no game leaves anything behind in it for the next.
PlayResult Play(const std::string& input, const game::Position& start = game::StartPosition(),
                game::Colour human = game::Colour::Black,
                const std::string& plugin = host_test::OtterPath()) {
  std::string error;
  auto engine = host::OpenPlayer(host_test::Player(plugin), {}, &error);
  EXPECT_TRUE(engine) << error;
  std::istringstream in(input);
  std::ostringstream out;
  const int status = host::RunPlay(*engine, human, start, in, out, false);
  return {status, out.str()};
}

using host_test::Contains;

TEST(Play, AnnouncesPassesAndTheFinalCount) {
  // Black takes b1 with c1, white must pass, and a3 takes b2: three discs and two moves make 5-0.
  // The 59 empty squares go to the winner, which gives 64-0.
  const PlayResult r = Play("c1\na3\n", host_test::TwoPassPosition());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(Contains(r.output, "Otter (○ white) has no legal move and passes.")) << r.output;
  EXPECT_TRUE(Contains(r.output, "Game over: black 5, white 0. You win 64-0!")) << r.output;
  // The board marks black's legal squares c1 and c3 before the first move.
  EXPECT_TRUE(Contains(r.output, "  1 ● ○ + · · · · ·\n  2 · ○ · · · · · ·\n  3 · · + · ·"))
      << r.output;
}

TEST(Play, ShowsTheEnginesMoveAndRemark) {
  const PlayResult r = Play("f5\nq\n");
  EXPECT_EQ(r.status, 0);
  // Otter's first remark in a fresh worker.
  EXPECT_TRUE(Contains(r.output, "Otter (○ white) plays f6: くうーー (score 0.00)")) << r.output;
  EXPECT_TRUE(Contains(r.output, "You resigned. Otter wins.")) << r.output;
  // The board before the person's second move marks Otter's disc.
  EXPECT_TRUE(Contains(r.output, "[○]")) << r.output;
  // f5 turns e5 black and f6 turns it back, so white has d4, e5 and f6.
  EXPECT_TRUE(Contains(r.output, "○ white 3   last move [f6]\n")) << r.output;
}

TEST(Play, ThePersonPassesInTheirOwnWords) {
  // The input is empty, so the notice has to come without anything being typed. In the pattern,
  // [^Y]* lets no other "You" stand between the board and the notice.
  const PlayResult r = Play("", host_test::TwoPassPosition(), game::Colour::White);
  // The board they must pass on comes first: nothing else showed it.
  EXPECT_TRUE(std::regex_search(
      r.output, std::regex("\n    a b c d e f g h\n[^Y]*You \\(○ white\\) have no legal move and "
                           "pass\\.\n")))
      << r.output;
}

TEST(Play, TheFinalBoardMarksTheLastMove) {
  const PlayResult r = Play("c1\na3\n", host_test::TwoPassPosition());
  EXPECT_TRUE(Contains(r.output, "last move [a3]\nGame over")) << r.output;
}

// The commands besides a move, each answered and the game going on.
TEST(Play, CommandsBesidesAMove) {
  const std::string saved = testing::TempDir() + "play-saved.ggf";
  // A file left by an earlier run would otherwise satisfy the checks at the end even if nothing
  // had been saved.
  std::remove(saved.c_str());
  struct Case {
    std::string input;
    std::string plugin;
    // Fragments that must all appear in the output, in any order.
    std::vector<std::string> shown;
  };
  // Undo takes back the engine's reply together with the person's move, hence 2 moves after f5.
  const std::vector<Case> cases = {
      {"undo\nq\n", host_test::OtterPath(), {"There is no move of yours to take back."}},
      // Back to before f5: the board of the start again, then d3 played instead.
      {"f5\nundo\nd3\nq\n",
       host_test::OtterPath(),
       {"Taken back: 2 moves.", "You resigned. Otter wins.\nMoves: d3"}},
      {"hint\nq\n", host_test::OtterPath(), {"Otter gives no values (only its move), so no hints"}},
      {"hint\nq\n",
       std::string(PLUGIN_DIR) + "/Kite.rvs",
       {"Hints from ムーノ (for you, best first): "}},
      {"f5\nsave " + saved + "\nq\n",
       host_test::OtterPath(),
       {"The game so far (2 moves) is in " + saved + ".", "Moves: f5f6"}},
      {"save\nsave /nonexistent/folder/x.ggf\nq\n",
       host_test::OtterPath(),
       {"Name the file: save FILE", "error: /nonexistent/folder/x.ggf: No such file or directory"}},
      {"?\nq\n", host_test::OtterPath(), {"undo ", "hint ", "save FILE "}},
  };
  for (const Case& c : cases) {
    const PlayResult r = Play(c.input, game::StartPosition(), game::Colour::Black, c.plugin);
    // A hint that cannot be given, or a save that fails, does not count as wrong input: the game
    // goes on to q and still ends with 0.
    EXPECT_EQ(r.status, 0) << c.input << r.output;
    for (const std::string& text : c.shown)
      EXPECT_TRUE(Contains(r.output, text)) << c.input << r.output;
  }
  // Every legal move of the start is valued.
  const PlayResult hints = Play("hint\nq\n", game::StartPosition(), game::Colour::Black,
                                std::string(PLUGIN_DIR) + "/Kite.rvs");
  // The start has four legal moves, d3, c4, f5 and e6, all within c-f and 3-6. Three entries end
  // in a comma and the fourth in a newline, so a missing or additional one fails.
  EXPECT_TRUE(std::regex_search(hints.output,
                                std::regex("best first\\):( [c-f][3-6] [-+][0-9]+\\.[0-9]{2},){3} "
                                           "[c-f][3-6] [-+][0-9]+\\.[0-9]{2}\n")))
      << hints.output;
  std::ifstream file(saved);
  std::stringstream text;
  text << file.rdbuf();
  // The bracket is left open so that anything the format puts after the square is accepted.
  EXPECT_TRUE(Contains(text.str(), "B[f5")) << text.str();
  EXPECT_TRUE(Contains(text.str(), "W[f6")) << text.str();
}

TEST(Play, ThePersonMayTakeWhite) {
  // Black moves first, so the engine has already played when the person is first asked.
  const PlayResult r = Play("q\n", game::StartPosition(), game::Colour::White);
  EXPECT_TRUE(Contains(r.output, "Otter (● black) plays")) << r.output;
  EXPECT_TRUE(Contains(r.output, "Your move (○ white)")) << r.output;
}

TEST(Play, WrongInputFromAFileEndsTheGameWithAnError) {
  struct Case {
    const char* input;
    const char* error;
  };
  const Case cases[] = {
      {"a1\n", "error: a1 is not a legal move; legal moves: d3 c4 f5 e6"},
      {"k9\n", "error: \"k9\" is not a square"},
      {"", "Game abandoned: input ended before the game did."},
  };
  for (const Case& c : cases) {
    const PlayResult r = Play(c.input);
    EXPECT_EQ(r.status, 1) << c.input;
    EXPECT_TRUE(Contains(r.output, c.error)) << r.output;
  }
}

// Runs `reversi play` in a pseudo-terminal, as a person would.
class Terminal {
 public:
  // The first argument is the path of the program; execv does not search PATH for it.
  explicit Terminal(const std::vector<std::string>& args) {
    // Returns in both processes: 0 in the child, whose standard streams are now the terminal, and
    // the child's id here, with fd_ as our end of it. On failure it is -1, which started()
    // reports.
    pid_ = forkpty(&fd_, nullptr, nullptr, nullptr);
    if (pid_ == 0) {
      std::vector<char*> argv;
      for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      // Reached only if execv failed. _exit leaves at once, without running the exit handlers this
      // copy of the test process inherited.
      _exit(127);
    }
  }
  // Stops a program that is still running, as when an ASSERT leaves the test early, and then reaps
  // it.
  ~Terminal() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (fd_ >= 0) close(fd_);
  }
  bool started() const { return pid_ > 0; }

  // Reads until `pattern` appears in what was read since the last call, or
  // the program ends, or 20 seconds pass.  Returns what was read.
  std::string ReadUntil(const std::string& pattern) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (pending_.find(pattern) == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
      pollfd entry{fd_, POLLIN, 0};
      // Waits at most 100 ms at a time so that the deadline is looked at again even when the
      // program stays silent.
      if (poll(&entry, 1, 100) <= 0) continue;
      char buffer[4096];
      const ssize_t got = read(fd_, buffer, sizeof buffer);
      // On Linux, reading here fails once the program has closed its end of the terminal, so an
      // error also means the end.
      if (got <= 0) break;  // the program ended
      pending_.append(buffer, static_cast<size_t>(got));
    }
    const size_t end = pending_.find(pattern);
    // Cuts just behind the pattern and keeps the rest for the next call; with no match, all that
    // was read is returned. For "ab: cd" and the pattern ": " the caller gets "ab: " and "cd"
    // stays.
    const size_t cut = end == std::string::npos ? pending_.size() : end + pattern.size();
    std::string seen = pending_.substr(0, cut);
    pending_.erase(0, cut);
    transcript_ += seen;
    return seen;
  }
  void Type(const std::string& line) {
    // The Enter key sends a carriage return, which the terminal by default turns into the newline
    // the program reads.
    const std::string text = line + "\r";
    ASSERT_EQ(write(fd_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  int Wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    // The process is reaped and its id may be used again, so the destructor must not signal it.
    pid_ = -1;
    // -1 stands for an end by a signal, which has no exit status.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  const std::string& transcript() const { return transcript_; }

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
  std::string pending_;
  // Holds only what ReadUntil has handed out; text still in pending_ is not part of it.
  std::string transcript_;
};

TEST(PlayInATerminal, APersonPlaysAWholeGame) {
  Terminal terminal({REVERSI_BINARY, "play", host_test::OtterPath(), "--human", "white"});
  ASSERT_TRUE(terminal.started());
  // A typing mistake is explained and the move asked for again.
  terminal.ReadUntil("Your move (○ white): ");
  terminal.Type("z9");
  EXPECT_TRUE(
      Contains(terminal.ReadUntil("Your move (○ white): "), "error: \"z9\" is not a square"));
  terminal.Type("a1");
  EXPECT_TRUE(Contains(terminal.ReadUntil("Your move (○ white): "), "a1 is not a legal move"));
  // Then the person plays the first legal move that help lists, to the end.
  const std::regex legal("Legal moves: ([a-h][1-8])");
  // A game has at most 60 moves, so 64 turns are enough, and a game that never ends cannot hold
  // the test in this loop.
  for (int turn = 0; turn < 64; ++turn) {
    terminal.Type("?");
    const std::string help = terminal.ReadUntil("Your move (○ white): ");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(help, match, legal)) << help;
    // The match points into help, which therefore has to live until the move is typed.
    terminal.Type(match[1]);
    // After the last move no prompt follows; the call then returns because the program ended, with
    // the final text in it.
    const std::string after = terminal.ReadUntil("Your move (○ white): ");
    if (Contains(after, "Game over")) break;
  }
  EXPECT_EQ(terminal.Wait(), 0) << terminal.transcript();
  const std::string& all = terminal.transcript();
  // A terminal normally turns each newline written to it into \r\n, so both line endings are
  // accepted.
  EXPECT_TRUE(Contains(all, "    a b c d e f g h\n") || Contains(all, "    a b c d e f g h\r\n"))
      << all;
  EXPECT_TRUE(Contains(all, "Otter (● black) plays")) << all;
  EXPECT_TRUE(std::regex_search(all, std::regex("Game over: black [0-9]+, white [0-9]+\\.")))
      << all;
  EXPECT_TRUE(Contains(all, "Moves: ")) << all;
}

}  // namespace
