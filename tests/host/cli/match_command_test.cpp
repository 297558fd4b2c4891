// The match command's report, its SPRT, its openings options and external
// programs named on the command line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "command_outcome.h"
#include "host/cli/commands.h"
#include "host/match/jobs.h"
#include "host_test_support.h"

namespace {

using host_test::Command;
using host_test::Contains;
using host_test::Outcome;

// Checks the match and tournament commands from the outside: a test builds an argument list, runs
// it through Command in this process and looks for fragments in the status and text that come
// back. Players are plug-in paths, gtp: or nboard: command lines, or names from an engines file
// written to a temporary folder. Settings for the fake programs travel through environment
// variables, so they have to be in place before Command runs. Status 0 goes with a finished
// report, 2 with options that make no sense, and 1 with a player or file that cannot be used.
std::string KitePath() { return std::string(PLUGIN_DIR) + "/Kite.rvs"; }

// The SPRT passes its bounds with the first pair but waits for
// kMinSprtPairs pairs; every result alike gives no interval, only the reason.
TEST(MatchCommand, ReportsEveryFigureAndStopsOnTheSprt) {
  host_test::ScopedEnv env;
  env.Set("BROKEN_RVS_MODE", "illegal");  // every game a loss for Broken
  // No --games is given, so the 36 games announced are the command's own number; the SPRT ends the
  // match after 10 pairs, which is 20 games. The four numbers are ELO0, ELO1, ALPHA and BETA, in
  // that order.
  const Outcome r = Command({"match", host_test::OtterPath(), host_test::BrokenRvsPath(), "--jobs",
                             "1", "--sprt", "0", "10", "0.05", "0.05"});
  EXPECT_EQ(r.status, 0) << r.err;
  // The figures have to agree with each other: 10 wins as black and 10 as white make 20 of 20, and
  // two wins a pair put all 10 pairs in the last pentanomial slot. The LLR's value is left open:
  // one fragment stops before it and the next resumes after it.
  for (const char* line : {
           "36 games, 1 job\n",
           "Otter vs Broken: +20 =0 -0 (100.0% for Otter)\n",
           "Elo difference: +inf (no interval: every game scored the same)\n",
           "score: 100.0% (20.0 of 20), draws 0.0%\n",
           "LOS: 100.0%\n",
           "by colour: Otter as black +10 =0 -0, as white +10 =0 -0\n",
           "pairs: 10 (pentanomial 0:0 1/2:0 1:0 3/2:0 2:10, Otter's points per pair)\n",
           "Elo from pairs: +inf (no interval: every pair scored the same)\n",
           "SPRT elo0 0, elo1 10, alpha 0.05, beta 0.05: LLR ",
           "after 10 pairs: H1 accepted\n",
       }) {
    EXPECT_TRUE(Contains(r.out, line)) << line << "\n" << r.out;
  }
}

// A pair of games with --sprt 0 50: far past the bounds, and still no
// decision; no interval from one pair either.
TEST(MatchCommand, OnePairDecidesNothing) {
  // Two games make one pair. ALPHA and BETA may be left out, as here, but ELO0 and ELO1 may not.
  const Outcome r =
      Command({"match", KitePath(), host_test::OtterPath(), "--games", "2", "--sprt", "0", "50"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(Contains(r.out, "after 1 pair: no decision (the test decides after 10 pairs"))
      << r.out;
  // Both games scored the same, so that reason for having no interval would fit too; with fewer
  // than 10 games, the count is the reason given.
  EXPECT_TRUE(Contains(r.out, "Elo difference: +inf (no interval: 2 games, an interval needs 10)"))
      << r.out;
  EXPECT_TRUE(Contains(r.out, "Elo from pairs: +inf (no interval: 1 pair, an interval needs 10)"))
      << r.out;
}

TEST(MatchCommand, JobsAreCappedAtWhatCanRun) {
  // Two limits apply: twice the processors, and the number of games. Asking for 5 with 2
  // processors gives 4; asking for 1000 with 8 processors allows 16, but 2 games leave only 2.
  // Where both limits come to 2, as in the row with 3 asked, the games are the reason named.
  const struct {
    int asked;
    size_t games;
    // Zero means the number is not known and counts as one processor, so 1000 jobs become 2.
    unsigned processors;
    int jobs;
    // The reason for giving fewer jobs than asked, empty when the number asked for stands.
    const char* capped;
  } cases[] = {
      {1, 36, 2, 1, ""},
      {4, 36, 2, 4, ""},
      {5, 36, 2, 4, "at most twice the 2 processors"},
      {1000, 36, 1, 2, "at most twice the 1 processor"},
      {1000, 2, 8, 2, "no more jobs than games"},
      {3, 2, 1, 2, "no more jobs than games"},
      {1000, 100, 0, 2, "at most twice the 1 processor"},  // processors unknown
  };
  for (const auto& c : cases) {
    const host::JobCount count = host::LimitJobs(c.asked, c.games, c.processors);
    EXPECT_EQ(count.jobs, c.jobs) << c.asked << " for " << c.games << " games";
    EXPECT_EQ(count.capped, c.capped) << c.asked << " for " << c.games << " games";
  }
  // Two games need no more than twice one processor, so the games set the limit whatever machine
  // runs this, and the expected text does not depend on it.
  const Outcome r =
      Command({"match", host_test::OtterPath(), KitePath(), "--games", "2", "--jobs", "1000"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(Contains(r.out, ", 2 games, 2 jobs (--jobs 1000: no more jobs than games)\n"))
      << r.out;
  // Three players make three pairings of 2 games, hence 6; naming Otter twice still gives two
  // players. A job count that was not lowered is printed without a reason in brackets.
  const Outcome one = Command({"tournament", host_test::OtterPath(), KitePath(),
                               host_test::OtterPath(), "--games", "2", "--jobs", "1"});
  EXPECT_TRUE(Contains(one.out, ", 6 games, 1 job\n")) << one.out;
}

TEST(MatchCommand, RandomOpeningsAndAnExternalProgram) {
  // What follows gtp: is a command line, here the interpreter, the script and the script's own
  // argument.
  const std::string gtp = std::string("gtp:python3 ") + PEERS_DIR + "/fake_gtp.py";
  const Outcome r = Command({"match", host_test::OtterPath(), gtp, "--random-openings", "6",
                             "--seed", "5", "--games", "2", "--jobs", "2"});
  EXPECT_EQ(r.status, 0) << r.err;
  // With no name given, the player is called after the program and its script, without folder or
  // extension. The brackets hold the text as it was typed and then the name the program gives
  // itself.
  EXPECT_TRUE(Contains(r.out, "vs python3-fake_gtp (" + gtp + ": Fake GTP good, GTP), 2 games"))
      << r.out;
  // The + opens the count of wins, as in +20 =0 -0, so this line fixes no result.
  EXPECT_TRUE(Contains(r.out, "Otter vs python3-fake_gtp: +")) << r.out;
  EXPECT_FALSE(Contains(r.out, "forfeits:")) << r.out;
}

TEST(TournamentCommand, ReportsEveryPairing) {
  const Outcome r = Command({"tournament", host_test::OtterPath(), host_test::BrokenRvsPath(),
                             host_test::BrokenZugPath(), "--games", "2", "--jobs", "2"});
  EXPECT_EQ(r.status, 0) << r.err;
  // The leading newline ties a name to the start of a line, and the closing colon keeps "Otter vs
  // Broken" from being found in "Otter vs Broken#2". Both broken plug-ins go by the same name, so
  // the later one gets #2.
  for (const char* pairing :
       {"\nOtter vs Broken: ", "\nOtter vs Broken#2: ", "\nBroken vs Broken#2: "}) {
    EXPECT_TRUE(Contains(r.out, pairing)) << pairing << "\n" << r.out;
  }
  // Counts the reports by a line that stands once in each: 2 games are 1 pair, and three players
  // meet in 3 pairings. Searching on from at + 1 moves past the hit just counted.
  size_t reports = 0;
  for (size_t at = r.out.find("\npairs: 1 ("); at != std::string::npos;
       at = r.out.find("\npairs: 1 (", at + 1)) {
    ++reports;
  }
  EXPECT_EQ(reports, 3u) << r.out;
  // Two games a pairing support no interval, per game or per pair.
  for (const char* figure : {", Elo +", ", Elo -"}) {
    for (size_t at = r.out.find(figure); at != std::string::npos; at = r.out.find(figure, at + 1)) {
      const std::string line = r.out.substr(at, r.out.find('\n', at) - at);
      EXPECT_TRUE(Contains(line, "(no interval: 2 games, an interval needs 10)")) << line;
    }
  }
  size_t pair_lines = 0;
  for (size_t at = r.out.find("\nElo from pairs: "); at != std::string::npos;
       at = r.out.find("\nElo from pairs: ", at + 1)) {
    // The hit is the newline before the line, so the text starts one further on. With a hit at 100
    // and the next newline at 160, this takes 59 characters, 101 to 159.
    const std::string line = r.out.substr(at + 1, r.out.find('\n', at + 1) - at - 1);
    EXPECT_TRUE(Contains(line, "(no interval: 1 pair, an interval needs 10)")) << line;
    ++pair_lines;
  }
  // Without this count the loop above would also pass on a report that had no such line.
  EXPECT_EQ(pair_lines, 3u) << r.out;
}

TEST(MatchCommand, BadOptionsAndPrograms) {
  const std::string otter = host_test::OtterPath();
  const struct {
    std::vector<std::string> args;
    // 2 for a command line that is wrong in itself, including a bad setting in brackets such as
    // depth=0; 1 when the words are fine but the program, folder or file they name cannot be used.
    int status;
    const char* error;
  } cases[] = {
      {{"match", otter, otter, "--sprt", "0"}, 2, "--sprt needs ELO0 ELO1"},
      {{"match", otter, otter, "--sprt", "10", "0"}, 2, "--sprt needs ELO0 below ELO1"},
      {{"match", otter, otter, "--sprt", "0", "5", "0.7", "0.05"}, 2, "ALPHA and BETA between"},
      {{"match", otter, otter, "--openings", "x", "--random-openings", "8"},
       2,
       "exclude each other"},
      {{"match", otter, otter, "--seed", "3"}, 2, "--seed goes with --random-openings"},
      {{"match", otter, otter, "--random-openings", "41"}, 2, "at most 40 plies"},
      {{"match", otter, otter, "--random-openings", "8", "--seed", "x"}, 2, "--seed needs"},
      {{"match", otter, "gtp:/nonexistent/engine"}, 1, "cannot run /nonexistent/engine"},
      {{"match", otter, "nboard:"}, 1, "no program named"},
      {{"match", otter, "nboard[depth=0]:edax"}, 2, "a depth is a whole number from 1 to 60"},
      {{"match", otter, "gtp[dir=/nonexistent]:gtp-rhino"}, 1, "/nonexistent is not a folder"},
      {{"match", otter, "Nobody", "--engines", "/nonexistent.json"},
       1,
       "/nonexistent.json: cannot be read"},
  };
  for (const auto& c : cases) {
    const Outcome r = Command(c.args);
    // The arguments joined again, so that a failure shows which case it was.
    std::string shown;
    for (const std::string& arg : c.args) shown += arg + " ";
    EXPECT_EQ(r.status, c.status) << shown << r.err;
    EXPECT_TRUE(Contains(r.err, c.error)) << shown << r.err;
  }
}

// Engines named in an engines file stand for their command and settings,
// from --engines FILE or from the user's configuration folder.
TEST(MatchCommand, PlaysAnEngineOfTheEnginesFile) {
  host_test::TempDir dir;
  // The folder name matters: the last part of this test makes dir the configuration home, and
  // there the file is looked for as reversi/engines.json.
  std::filesystem::create_directories(dir.path() + "/reversi");
  const std::string file = dir.path() + "/reversi/engines.json";
  // The stream is a temporary, so it is closed at the end of this statement and the file is
  // complete before a command reads it.
  std::ofstream(file) << R"([{"name": "Faker", "protocol": "nboard", "depth": 3,
                              "command": "python3 fake_nboard.py good", "dir": ")"
                      << PEERS_DIR << R"("}])";
  const std::string log = dir.path() + "/said.log";
  host_test::ScopedEnv env;
  env.Set("FAKE_LOG", log);
  // Keeps a real engines file of the user out of the test, and leaves --engines as the only way to
  // find Faker.
  env.Set("XDG_CONFIG_HOME", "/nonexistent");
  // The name is typed in lower case on purpose: it still finds the entry, and the report uses the
  // file's spelling.
  const Outcome given = Command(
      {"match", host_test::OtterPath(), "faker", "--engines", file, "--games", "2", "--jobs", "1"});
  EXPECT_EQ(given.status, 0) << given.err;
  EXPECT_TRUE(Contains(given.out, "Otter vs Faker: +")) << given.out;
  EXPECT_FALSE(Contains(given.out, "forfeits:")) << given.out;
  // The fake logs what it is told, so this shows that the depth from the file reached the program
  // itself.
  std::ifstream said(log);
  std::stringstream text;
  text << said.rdbuf();
  EXPECT_TRUE(Contains(text.str(), "set depth 3\n")) << text.str();

  // No file in the default place: Faker is nothing.
  const Outcome unknown = Command({"match", host_test::OtterPath(), "Faker", "--games", "2"});
  EXPECT_EQ(unknown.status, 1);
  // rfind with position 0 can only match at the very start, so this asks whether the message
  // begins with these words.
  EXPECT_EQ(unknown.err.rfind("reversi: Faker", 0), 0u) << unknown.err;
  env.Set("XDG_CONFIG_HOME", dir.path());
  const Outcome by_default =
      Command({"match", host_test::OtterPath(), "Faker", "--games", "2", "--jobs", "1"});
  EXPECT_EQ(by_default.status, 0) << by_default.err;
  EXPECT_TRUE(Contains(by_default.out, "Otter vs Faker: +")) << by_default.out;
}

TEST(MatchCommand, AFaultyEnginesFileIsNamedWithItsFault) {
  host_test::TempDir dir;
  const std::string file = dir.path() + "/engines.json";
  // Each text is paired with a fragment of its error. Engines are numbered from 1, and "x" and "X"
  // count as the same name.
  const std::pair<std::string, std::string> cases[] = {
      {"{", "is not valid JSON"},
      {R"({"name": "x"})", "must hold a list of engines"},
      {R"([{"name": "x", "protocol": "gtp"}])", "engine 1: \"command\" is missing"},
      {R"([{"name": "x", "protocol": "uci", "command": "x"}])", "\"protocol\" is \"gtp\" or"},
      {R"([{"name": "x", "protocol": "gtp", "command": "x", "level": 3}])",
       "unknown key \"level\""},
      {R"([{"name": "x", "protocol": "gtp", "command": "x", "depth": 3}])",
       "depth is an NBoard setting"},
      {R"([{"name": "x", "protocol": "gtp", "command": "x"},
           {"name": "X", "protocol": "gtp", "command": "y"}])",
       "engine 2: the name \"X\" is used twice"},
      {R"([{"name": "x", "protocol": "gtp", "command": "x", "dir": ""}])", "dir= needs a folder"},
      {R"([{"name": "x", "protocol": "gtp", "command": "x", "time": "60"}])",
       "time is MAIN/BYO/STONES"},
  };
  for (const auto& [text, why] : cases) {
    // Opening the file again empties it, so nothing of the previous case remains.
    std::ofstream(file) << text;
    // Named with --engines, the file is checked even when every player is a plug-in.
    const Outcome r = Command({"match", host_test::OtterPath(), host_test::OtterPath(), "--engines",
                               file, "--games", "2"});
    EXPECT_EQ(r.status, 1) << text;
    EXPECT_EQ(r.err.rfind("reversi: " + file + ": ", 0), 0u) << r.err;
    EXPECT_TRUE(Contains(r.err, why)) << text << "\n" << r.err;
  }
}

// The engines file's settings are taken as the JSON holds them: a folder
// may hold a comma and a ] (which the command line's brackets could not),
// and the engine runs there in every game process.
TEST(MatchCommand, AnEnginesFileFolderMayHoldCommasAndBrackets) {
  host_test::TempDir dir;
  const std::filesystem::path folder = std::filesystem::path(dir.path()) / "engines, v2]";
  std::filesystem::create_directory(folder);
  // The command below names its script without a folder, so python3 finds it only when started in
  // the folder holding these copies.
  for (const char* script : {"fake_gtp.py", "fake_board.py", "fake_peer.py"}) {
    std::filesystem::copy_file(std::filesystem::path(PEERS_DIR) / script, folder / script);
  }
  const std::string file = dir.path() + "/engines.json";
  std::ofstream(file)
      << R"([{"name": "here", "protocol": "gtp", "command": "python3 fake_gtp.py good",
                              "dir": ")"
      << folder.string() << R"("}])";
  const Outcome r = Command(
      {"match", host_test::OtterPath(), "here", "--engines", file, "--games", "2", "--jobs", "2"});
  EXPECT_EQ(r.status, 0) << r.err;
  // The report writes the settings in the bracket form of the command line, with the folder
  // unchanged even though its own ] comes before the closing one.
  EXPECT_TRUE(Contains(r.out, "gtp[name=here,dir=" + folder.string() + "]:python3 fake_gtp.py"))
      << r.out;
  // Both games were played by the program in its folder: it scored.
  EXPECT_TRUE(Contains(r.out, " of 2), draws")) << r.out;
  EXPECT_FALSE(Contains(r.out, "not played")) << r.out;
}

}  // namespace
