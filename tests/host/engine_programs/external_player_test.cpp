// External engines as players: the command words, the protocols' answers
// read tolerantly, whole games against the fake peers in tests/host/peers,
// and every way a peer can fail, each ending in a forfeit and in the end of
// the peer's whole process group.
#include "host/engine_programs/external_player.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "host/engine_programs/command_words.h"
#include "host/engine_programs/engine_program.h"
#include "host/engine_programs/gtp_player.h"
#include "host/engine_programs/nboard_player.h"
#include "host/lineup/player_kinds.h"
#include "host/match/referee.h"
#include "host_test_support.h"

namespace {

using host::Failure;

std::string Peer(const std::string& protocol, const std::string& mode) {
  return protocol + ":python3 " + PEERS_DIR + "/fake_" + protocol + ".py " + mode;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::unique_ptr<host::Player> Open(const std::string& player_arg,
                                   std::optional<double> limit = 20.0) {
  std::string error;
  host::PlayerOptions options;
  options.time_limit = limit;
  std::unique_ptr<host::Player> player =
      host::OpenPlayer(host_test::Player(player_arg), options, &error);
  EXPECT_TRUE(player) << player_arg << ": " << error;
  return player;
}

host::Line Opening(const std::string& transcript) {
  return *host::ParseTranscript(transcript, nullptr);
}

// Whether any process of the group is still there after a while (a process
// killed takes a moment to go).
bool GroupLingers(pid_t group) {
  for (int i = 0; i < 500; ++i) {
    if (kill(-group, 0) != 0 && errno == ESRCH) return false;
    usleep(10000);
  }
  return true;
}

TEST(CommandWords, SplitLikeAShellWithoutOne) {
  const struct {
    const char* text;
    std::vector<std::string> words;
  } cases[] = {
      {"/usr/games/gtp-rhino", {"/usr/games/gtp-rhino"}},
      {"  my-engine   --level 10 ", {"my-engine", "--level", "10"}},
      {"reversi nboard 'My Engine.rvs'", {"reversi", "nboard", "My Engine.rvs"}},
      {R"(a "b \"c\" $d" e\ f '')", {"a", "b \"c\" $d", "e f", ""}},
      {R"("it's" 'say "hi"')", {"it's", "say \"hi\""}},
      {"x *.rvs $HOME", {"x", "*.rvs", "$HOME"}},  // no globs, no variables
  };
  for (const auto& c : cases) {
    std::string error;
    const auto words = host::SplitCommandWords(c.text, &error);
    ASSERT_TRUE(words) << c.text << ": " << error;
    EXPECT_EQ(*words, c.words) << c.text;
  }
  for (const char* bad : {"a 'b", "a \"b", "a\\", "", "   "}) {
    std::string error;
    EXPECT_FALSE(host::SplitCommandWords(bad, &error)) << bad;
    EXPECT_FALSE(error.empty());
  }
}

TEST(CommandWords, SplitAsWindowsReadsACommandLine) {
  const struct {
    const char* text;
    std::vector<std::string> words;
  } cases[] = {
      // Backslashes are path separators, in the program's name and after it.
      {R"(C:\users\me\bin\reversi.exe nboard Otter)",
       {R"(C:\users\me\bin\reversi.exe)", "nboard", "Otter"}},
      {R"("C:\Program Files\Edax\edax.exe" -nboard -n 2)",
       {R"(C:\Program Files\Edax\edax.exe)", "-nboard", "-n", "2"}},
      {R"(e "C:\My Engines\Kite.rvs" \\server\share\)",
       {"e", R"(C:\My Engines\Kite.rvs)", R"(\\server\share\)"}},
      // Before a quote: 2n backslashes give n and a grouping quote, 2n+1 a
      // literal quote; "" inside quotes is a quote.
      {R"(e a\"b "c\\" "d""e" "")", {"e", "a\"b", "c\\", "d\"e", ""}},
      {R"(e "C:\Dir\\" next)", {"e", "C:\\Dir\\", "next"}},
      // The program's name takes no escapes; single quotes are characters.
      {R"(C:\a\"b c"\d.exe 'x y')", {R"(C:\a\b c\d.exe)", "'x", "y'"}},
      {"  edax\t -nboard  ", {"edax", "-nboard"}},
      {"e \"open to the end", {"e", "open to the end"}},  // closed at the end, as Windows does
  };
  for (const auto& c : cases) {
    std::string error;
    const auto words = host::SplitWindowsCommandWords(c.text, &error);
    ASSERT_TRUE(words) << c.text << ": " << error;
    EXPECT_EQ(*words, c.words) << c.text;
  }
  for (const char* none : {"", "   "}) {
    std::string error;
    EXPECT_FALSE(host::SplitWindowsCommandWords(none, &error)) << none;
    EXPECT_EQ(error, "no program named");
  }
}

TEST(ExternalLabel, ProgramAndItsNonOptionWords) {
  EXPECT_EQ(host_test::Player("gtp:/usr/games/gtp-rhino").label, "gtp-rhino");
  EXPECT_EQ(host_test::Player("nboard:reversi nboard build/Kite.rvs").label, "reversi-nboard-Kite");
  EXPECT_EQ(host_test::Player("gtp:edax --level 10").label, "edax-10");
  EXPECT_TRUE(host::NamesEngineProgram("gtp:x"));
  EXPECT_TRUE(host::NamesEngineProgram("nboard[depth=x"));
  EXPECT_FALSE(host::NamesEngineProgram("Otter.rvs"));
  EXPECT_FALSE(host::NamesEngineProgram("gtpx:y"));
}

TEST(GtpResponse, ReadTolerantly) {
  const struct {
    std::vector<std::string> lines;
    int id;
    bool success;
    const char* text;
  } cases[] = {
      {{"=5 D3"}, 5, true, "D3"},
      {{"= 5 d3"}, 5, true, "d3"},  // the id set apart
      {{"= d3"}, 5, true, "d3"},    // no id at all
      {{"= PASS"}, 1, true, "PASS"},
      {{"", "  ", "=7 e6"}, 7, true, "e6"},  // blank lines before it
      {{"?3 illegal move"}, 3, false, "illegal move"},
      {{"=2 protocol_version", "name"}, 2, true, "protocol_version\nname"},
      {{"= 5"}, 5, true, "5"},  // a lone number is the answer, not an id
  };
  for (const auto& c : cases) {
    const auto response = host::GtpPlayer::ParseResponse(c.lines, c.id);
    ASSERT_TRUE(response) << c.lines.back();
    EXPECT_EQ(response->success, c.success) << c.lines.back();
    EXPECT_EQ(response->text, c.text) << c.lines.back();
  }
  EXPECT_FALSE(host::GtpPlayer::ParseResponse({"hello"}, 1));
  EXPECT_FALSE(host::GtpPlayer::ParseResponse({""}, 1));
}

TEST(NboardAnswer, ReadTolerantly) {
  const struct {
    const char* text;
    int square;
    std::optional<double> score;
  } cases[] = {
      {" F5", game::ParseSquare("f5"), std::nullopt},
      {" f5/1.50/0.2", game::ParseSquare("f5"), 1.5},
      {" D6//", game::ParseSquare("d6"), std::nullopt},
      {" D6/2.7680000000000002", game::ParseSquare("d6"), 2.768},
      {" PA", host::kPass, std::nullopt},
      {" pass/-3", host::kPass, -3.0},
      {" --", host::kPass, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto answer = host::NboardPlayer::ParseAnswer(c.text);
    ASSERT_TRUE(answer) << c.text;
    EXPECT_EQ(answer->square, c.square) << c.text;
    ASSERT_EQ(answer->score.has_value(), c.score.has_value()) << c.text;
    if (c.score) EXPECT_NEAR(*answer->score, *c.score, 1e-9) << c.text;
  }
  for (const char* bad : {"", " ", " z9", " F55", " f5d6"}) {
    EXPECT_FALSE(host::NboardPlayer::ParseAnswer(bad)) << bad;
  }
}

// Only depth "100%" says the eval is the exact margin: "100%W" tells a win
// or a loss, a number a depth of search.
TEST(NboardSearch, MarksOnlyAnExactSolveAsSolved) {
  const struct {
    const char* line;
    int square;
    bool solved;
  } cases[] = {
      {"search F5 1.50 0 4", game::ParseSquare("f5"), false},
      {"search f5D6c3 -2.00 0 100%", game::ParseSquare("f5"), true},
      {"search F5-D6-C3 2 0 100% exact", game::ParseSquare("f5"), true},
      {"search D6 4.00 0 100%W", game::ParseSquare("d6"), false},
      {"search D6 4.00 0 100", game::ParseSquare("d6"), false},
      {"search PA 0.00 0 100%", host::kPass, true},
  };
  for (const auto& c : cases) {
    const auto search = host::NboardPlayer::ParseSearch(c.line);
    ASSERT_TRUE(search) << c.line;
    EXPECT_EQ(search->square, c.square) << c.line;
    EXPECT_EQ(search->solved, c.solved) << c.line;
  }
  for (const char* other : {"", "status search F5 1 0 100%", "search F5 1.50", "search Z9 1 0 4",
                            "=== F5/1.50", "searching F5 1 0 100%"}) {
    EXPECT_FALSE(host::NboardPlayer::ParseSearch(other)) << other;
  }
}

// The two fakes play each other to the end through the referee: an opening
// with a pass in it (black cannot move after h6, white plays c5), then every
// move checked.
// Each fake keeps its own board and refuses a move it thinks illegal, so a
// finished game shows both were told the game correctly.
TEST(ExternalPlayers, FakesPlayAWholeGameThroughPassesWithBothProtocols) {
  for (const char* gtp_mode : {"good", "nopass"}) {
    host_test::TempDir dir;
    const std::string gtp_log = dir.path() + "/gtp.log";
    const std::string nboard_log = dir.path() + "/nboard.log";
    std::unique_ptr<host::Player> gtp;
    std::unique_ptr<host::Player> nboard;
    {
      host_test::ScopedEnv env;
      env.Set("FAKE_LOG", gtp_log);
      gtp = Open(Peer("gtp", gtp_mode));
      env.Set("FAKE_LOG", nboard_log);
      nboard = Open(Peer("nboard", "good"));
    }
    ASSERT_TRUE(gtp && nboard);
    EXPECT_EQ(gtp->Name(), "Fake GTP");
    EXPECT_EQ(nboard->Name(), "FakeNBoard");
    const host::Line opening = Opening("f5f6c4g5h5h4g7h6c5");
    ASSERT_EQ(opening.moves[8], host::kPass);
    for (int game = 0; game < 2; ++game) {
      host::Player& black = game == 0 ? *gtp : *nboard;
      host::Player& white = game == 0 ? *nboard : *gtp;
      const host::GameRecord record = host::PlayGame(black, white, opening);
      EXPECT_FALSE(record.forfeit) << gtp_mode << ": " << record.forfeit->reason;
      EXPECT_TRUE(game::GameOver(record.final)) << gtp_mode;
      for (const host::MoveRecord& move : record.moves) {
        const bool nboard_moved = (move.colour == game::Colour::Black) == (game == 1);
        if (!move.opening && move.square != host::kPass && nboard_moved) {
          EXPECT_EQ(move.score, 1.5);  // the eval of "=== F5/1.50/0.01"
        }
      }
    }
    gtp.reset();
    nboard.reset();
    const std::string gtp_said = ReadFile(gtp_log);
    EXPECT_NE(gtp_said.find("set_game Othello"), std::string::npos);
    EXPECT_NE(gtp_said.find("play b pass"), std::string::npos);
    EXPECT_NE(gtp_said.find("genmove w"), std::string::npos);
    EXPECT_NE(gtp_said.find("clear_board"), std::string::npos);  // the second game
    const std::string nboard_said = ReadFile(nboard_log);
    EXPECT_EQ(nboard_said.rfind("nboard 2\n", 0), 0u);
    EXPECT_NE(nboard_said.find("set game (;GM[Othello]"), std::string::npos);
    EXPECT_NE(nboard_said.find("move PA"), std::string::npos);
    // No depth was set, so the engine keeps the level it was started with.
    EXPECT_EQ(nboard_said.find("set depth"), std::string::npos);
  }
}

// What each setting of an engine program sends it, or where it runs it.
TEST(ExternalPlayers, SettingsReachTheProgram) {
  const std::string peers = PEERS_DIR;
  struct Case {
    std::string player_arg;
    std::optional<double> limit;
    std::string said;      // a line the program must have read
    std::string not_said;  // and one it must not have
  };
  const Case cases[] = {
      {"nboard[depth=7]:python3 " + peers + "/fake_nboard.py good", 20.0, "set depth 7\n", ""},
      {"nboard:python3 " + peers + "/fake_nboard.py good", 20.0, "go\n", "set depth"},
      {"gtp[time=300/5/1]:python3 " + peers + "/fake_gtp.py good", 20.0, "time_settings 300 5 1\n",
       "time_settings 0"},
      {"gtp:python3 " + peers + "/fake_gtp.py good", 20.0, "time_settings 0 20 1\n", ""},
      {"gtp:python3 " + peers + "/fake_gtp.py good", std::nullopt, "genmove", "time_settings"},
      // The command is found from the working directory.
      {"gtp[dir=" + peers + ",name=Here]:python3 fake_gtp.py good", 20.0, "genmove", ""},
  };
  for (const Case& c : cases) {
    host_test::TempDir dir;
    const std::string log = dir.path() + "/said.log";
    std::unique_ptr<host::Player> player;
    {
      host_test::ScopedEnv env;
      env.Set("FAKE_LOG", log);
      player = Open(c.player_arg, c.limit);
    }
    ASSERT_TRUE(player) << c.player_arg;
    const host::GameRecord record = host::PlayGame(*player, *player, Opening("f5"));
    EXPECT_FALSE(record.forfeit) << c.player_arg;
    player.reset();
    const std::string said = ReadFile(log);
    EXPECT_NE(said.find(c.said), std::string::npos) << c.player_arg << "\n" << said;
    if (!c.not_said.empty()) {
      EXPECT_EQ(said.find(c.not_said), std::string::npos) << c.player_arg << "\n" << said;
    }
  }
  EXPECT_EQ(host_test::Player("gtp[name=Here]:python3 fake_gtp.py good").label, "Here");
}

TEST(EngineProgram, SettingsAreReadStrictlyAndWrittenBack) {
  const std::string good[] = {
      "gtp:gtp-rhino",
      "nboard[depth=12]:edax -nboard",
      "gtp[name=Rhino,time=60/0/0,dir=/tmp]:gtp-rhino --level 3",
      "nboard[depth=4,sandbox=on]:edax -nboard",
      "nboard[]:edax",
  };
  for (const std::string& arg : good) {
    std::string error;
    const std::optional<host::EngineProgram> program = host::ParseEngineProgram(arg, &error);
    ASSERT_TRUE(program) << arg << ": " << error;
    const std::string again = host::FormatEngineProgram(*program);
    EXPECT_EQ(again, arg == "nboard[]:edax" ? "nboard:edax" : arg);
  }
  const std::pair<std::string, std::string> bad[] = {
      {"nboard[depth=0]:edax", "a depth is a whole number from 1 to 60"},
      {"nboard[depth=deep]:edax", "a depth is a whole number"},
      {"gtp[depth=4]:gtp-rhino", "depth is an NBoard setting"},
      {"nboard[time=60/0/0]:edax", "time is a GTP setting"},
      {"gtp[time=60]:gtp-rhino", "time is MAIN/BYO/STONES"},
      {"gtp[level=3]:gtp-rhino", "unknown setting \"level\""},
      {"gtp[sandbox=yes]:gtp-rhino", "sandbox is on or off"},
      {"gtp[name=two words]:gtp-rhino", "a name is one word"},
      {"gtp[name=Rhino:gtp-rhino", "closing ]"},
      {"gtp[name]:gtp-rhino", "is not KEY=VALUE"},
      {"gtp[name=Rhino]gtp-rhino", "gtp:COMMAND or nboard:COMMAND"},
  };
  for (const auto& [arg, why] : bad) {
    std::string error;
    EXPECT_FALSE(host::ParseEngineProgram(arg, &error)) << arg;
    EXPECT_NE(error.find(why), std::string::npos) << arg << ": " << error;
    EXPECT_EQ(error.rfind(arg + ": ", 0), 0u) << error;
  }
}

// A set-up board reaches an NBoard engine in "set game"; GTP has no way to
// give one, so the GTP engine loses at its first move and says why.
TEST(ExternalPlayers, SetUpBoards) {
  host::Line from_board;
  from_board.start = from_board.final = host_test::TwoPassPosition();
  std::unique_ptr<host::Player> nboard = Open(Peer("nboard", "good"));
  std::unique_ptr<host::Player> gtp = Open(Peer("gtp", "good"));
  ASSERT_TRUE(nboard && gtp);
  const host::GameRecord played = host::PlayGame(*nboard, *nboard, from_board);
  EXPECT_FALSE(played.forfeit);
  EXPECT_EQ(host::FormatTranscript(played.Squares()), "c1a3");
  const host::GameRecord refused = host::PlayGame(*gtp, *gtp, from_board);
  ASSERT_TRUE(refused.forfeit);
  EXPECT_EQ(refused.forfeit->failure, Failure::kRejected);
  EXPECT_NE(refused.forfeit->reason.find("set-up board"), std::string::npos);
}

// Each misbehaving fake plays Otter; it loses by forfeit with the reason,
// and when its player goes, so does its process group (the hanging fakes
// leave a helper "sleep" behind them).
TEST(ExternalPlayers, FailuresAreForfeitsAndTheProgramGoes) {
  const struct {
    const char* protocol;
    const char* mode;
    Failure failure;
    const char* reason;
  } cases[] = {
      {"gtp", "illegal", Failure::kIllegal, "played d4, an illegal move"},
      {"gtp", "die", Failure::kCrashed, "exited with status 3 (stderr: fake_gtp: giving up)"},
      {"gtp", "hang", Failure::kTimedOut, "exceeded the time limit"},
      {"gtp", "garbage", Failure::kMalformed, "which is not a GTP response"},
      {"nboard", "illegal", Failure::kIllegal, "played d4, an illegal move"},
      {"nboard", "die", Failure::kCrashed, "exited with status 3 (stderr: fake_nboard: giving up)"},
      {"nboard", "hang", Failure::kTimedOut, "exceeded the time limit"},
      {"nboard", "garbage", Failure::kMalformed, "answered \"=== \", which is not a move"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.protocol) + " " + c.mode);
    host_test::TempDir dir;
    const std::string pid_file = dir.path() + "/pid";
    std::unique_ptr<host::Player> peer;
    {
      host_test::ScopedEnv env;
      env.Set("FAKE_PID", pid_file);
      peer = Open(Peer(c.protocol, c.mode), 1.5);
    }
    std::unique_ptr<host::Player> otter = Open(host_test::OtterPath());
    ASSERT_TRUE(peer && otter);
    const host::GameRecord record = host::PlayGame(*otter, *peer, Opening("f5"));
    ASSERT_TRUE(record.forfeit);
    EXPECT_EQ(record.forfeit->loser, game::Colour::White);
    EXPECT_EQ(record.forfeit->failure, c.failure);
    EXPECT_NE(record.forfeit->reason.find(c.reason), std::string::npos) << record.forfeit->reason;
    const pid_t group = std::stoi(ReadFile(pid_file));
    peer.reset();
    EXPECT_FALSE(GroupLingers(group));
  }
}

TEST(ExternalPlayers, ProgramsThatCannotStartOrGreet) {
  const struct {
    std::string player_arg;
    const char* error;
  } cases[] = {
      {"gtp:/nonexistent/engine", "cannot run /nonexistent/engine: No such file or directory"},
      {"nboard:'unclosed", "an unclosed single quote"},
      {"gtp:true", "exited with status 0"},  // ends before it answers
      {"gtp:" + std::string(PEERS_DIR) + "/fake_board.py", "Permission denied"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(host::OpenPlayer(host_test::Player(c.player_arg), {}, &error)) << c.player_arg;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_EQ(error.rfind(c.player_arg + ": ", 0), 0u) << error;
  }
}

}  // namespace
