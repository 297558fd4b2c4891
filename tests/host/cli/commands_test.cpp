// The command line: what each command prints, and a one-line error with a
// non-zero status for every kind of bad input.
#include "host/cli/commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "command_outcome.h"
#include "host/cli/usage.h"
#include "host/plugins/plugin_files.h"
#include "host_test_support.h"

namespace {

using host_test::Command;
using host_test::Contains;
using host_test::Outcome;

// The loop runs over the table in CommandHelps, so a command added there is tested with no change
// here. It must then have a usage line, an example and a line for each of its options.
TEST(HelpCommand, EveryCommandAnswersHelpWithItsUsageAndAnExample) {
  for (const host::CommandHelp& command : host::CommandHelps()) {
    const std::string usage = host::CommandUsage(command);
    EXPECT_TRUE(Contains(usage, "usage: reversi " + command.name)) << usage;
    // The leading newline requires the example to begin a line; the word in the middle of a
    // sentence does not count.
    EXPECT_TRUE(Contains(usage, "\nexample: reversi " + command.name)) << usage;
    for (const host::OptionHelp& option : command.options) {
      EXPECT_TRUE(Contains(usage, "  --" + option.name)) << usage;
    }
    // Three ways to ask for the same text. The comparison below is for equality, so an extra
    // heading or hint in just one of them fails.
    const std::vector<std::string> asks[] = {
        {"help", command.name}, {command.name, "--help"}, {command.name, "-h"}};
    for (const std::vector<std::string>& args : asks) {
      const Outcome r = Command(args);
      EXPECT_EQ(r.status, 0) << args[0] << " " << args[1] << ": " << r.err;
      EXPECT_EQ(r.out, usage) << args[0] << " " << args[1];
      EXPECT_EQ(r.err, "");
    }
  }
  // Help wins over the other arguments, even ones that would be wrong.
  EXPECT_EQ(Command({"match", "Nobody", "--games", "3", "--help"}).out,
            host::CommandUsage(*host::FindCommandHelp("match")));

  for (const char* overview : {"help", "--help", "-h"}) {
    const Outcome r = Command({overview});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(Contains(r.out, "usage: reversi [--plugins DIR] COMMAND")) << r.out;
    EXPECT_EQ(r.out.back(), '\n');  // the shell's prompt starts on a line of its own
  }
}

TEST(ThinkCommand, PrintsTheMoveRemarkAndScore) {
  // Three moves from the start (black f5, white d6, black c3) leave white to move, which the side
  // line below checks. The mixed case also shows that squares are read in either case.
  const Outcome rvs = Command({"think", host_test::OtterPath(), "F5d6C3"});
  EXPECT_EQ(rvs.status, 0) << rvs.err;
  EXPECT_TRUE(Contains(rvs.out, "side:   white\n")) << rvs.out;
  EXPECT_TRUE(Contains(rvs.out, "remark: くうーー\n")) << rvs.out;
  EXPECT_TRUE(Contains(rvs.out, "score:  0.000000\n")) << rvs.out;

  // The board form, given as two arguments as a shell splits it.
  const Outcome zug =
      Command({"think", host_test::BrokenZugPath(),
               "---------------------------OX------XO---------------------------", "O"});
  // The string puts O on d4 and e5 and X on e4 and d5. Broken.zug plays the lowest legal square,
  // and for white that is e3, which flips e4 against e5. zug_think returns only a square and a
  // remark, hence no score.
  EXPECT_EQ(zug.status, 0) << zug.err;
  EXPECT_TRUE(Contains(zug.out, "side:   white\nmove:   e3\nremark: broken\n")) << zug.out;
  EXPECT_TRUE(Contains(zug.out, "score:  none")) << zug.out;
}

// X on a1 and O on b1 with white to move: white's only neighbour is in the corner with no square
// behind it, so nothing can be flipped. After the pass black has one move, c1, which closes b1
// against a1, and the plug-in is asked for that.
TEST(ThinkCommand, PassesForASideThatCannotMove) {
  const Outcome r =
      Command({"think", host_test::BrokenRvsPath(), "XO" + std::string(62, '-') + " O"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(Contains(r.out, "white has no legal move and passes; black to move\n")) << r.out;
  EXPECT_TRUE(Contains(r.out, "move:   c1\n")) << r.out;
}

TEST(PluginFiles, BareNamesAreFoundInTheBuildsPluginFolder) {
  // The tests live in <build>/bin like the program, so "Otter" is the build's.
  const Outcome r = Command({"info", "Otter"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(Contains(r.out, "file:      " + host_test::OtterPath() + "\n")) << r.out;
  // Finding the text at position 0 is a test for a prefix. The folders that follow depend on the
  // build, so they are left out of the comparison.
  EXPECT_EQ(
      Command({"info", "Nobody"}).err.rfind("reversi: Nobody: no such plug-in (looked in ", 0), 0u);

  host_test::TempDir dir;
  // b.zug is made before a.rvs so that the expected list below also proves the sorting. c.txt has
  // a foreign ending, and d.rvs.bak has the right one but not at the end.
  for (const char* name : {"b.zug", "a.rvs", "c.txt", "d.rvs.bak"})
    std::ofstream(dir.path() + "/" + name) << "x";
  // A folder with a plug-in's ending must not be listed: the name alone is not enough.
  std::filesystem::create_directory(dir.path() + "/e.zug");
  EXPECT_EQ(host::FindPlugins(dir.path()),
            (std::vector<std::string>{dir.path() + "/a.rvs", dir.path() + "/b.zug"}));
}

TEST(PerftCommand, PrintsTheCountAloneAndTheRateOnStandardError) {
  // The plain and the hashed walk must agree on 8200, the count for depth 6, and the depth may
  // stand before or after the options.
  const std::vector<std::string> commands[] = {
      {"perft", "6"}, {"perft", "6", "--hash"}, {"perft", "--hash", "6", "--hash-mb", "1"}};
  for (const std::vector<std::string>& args : commands) {
    const Outcome r = Command(args);
    EXPECT_EQ(r.status, 0) << r.err;
    // Equality, not a search: a script that reads standard output gets the number and nothing
    // else.
    EXPECT_EQ(r.out, "8200\n");
    EXPECT_TRUE(Contains(r.err, "8200 leaves in ")) << r.err;
  }
  // Giving a table size is enough to choose the hashed walk; --hash is not needed with it.
  EXPECT_TRUE(Contains(Command({"perft", "6", "--hash-mb", "1"}).err, "hashed walk, 1 MiB table"));
}

TEST(InfoCommand, ListsNameInterfaceVersionAndExports) {
  const Outcome r = Command({"info", host_test::BrokenRvsPath()});
  EXPECT_EQ(r.status, 0) << r.err;
  // The name is what RvsInfo returns, and the exports are expected in this fixed order.
  EXPECT_TRUE(Contains(r.out,
                       "name:      Broken\ninterface: Rvs\nversion:   103\n"
                       "build:     not recorded\n"  // a plug-in built without the stamp
                       "exports:   RvsThink RvsInfo RvsVersion\n"))
      << r.out;
}

TEST(DialogCommands, CallTheExportsOrSayThereAreNone) {
  host_test::ScopedEnv env;
  // zug_setup first uses this value as a mode for Misbehave and then returns it as a number. "0"
  // and "1" name no mode, so they are simply returned.
  env.Set("BROKEN_ZUG_SETUP", "0");
  env.Set("REVERSI_TERMINAL", "/dev/null");  // a terminal the dialog could have used
  const Outcome cancelled = Command({"setup", host_test::BrokenZugPath()});
  EXPECT_EQ(cancelled.status, 0) << cancelled.err;
  EXPECT_EQ(cancelled.out, "cancelled (zug_setup returned 0)\n");
  // Nobody cancelled where there was no terminal: the dialog could not show.
  env.Set("REVERSI_TERMINAL", "none");
  const Outcome no_terminal = Command({"setup", host_test::BrokenZugPath()});
  EXPECT_EQ(no_terminal.status, 1);
  EXPECT_EQ(no_terminal.out, "");
  // The plug-in returned 0 as in the cancelled case above; only the missing terminal turns it into
  // an error with status 1.
  EXPECT_EQ(no_terminal.err,
            "reversi: Broken.zug could not show its settings: there is no terminal to show them "
            "in, so nothing changed (zug_setup returned 0)\n");
  // REVERSI_TERMINAL is still "none" here, so a return of 1 counts as saved even without a
  // terminal.
  env.Set("BROKEN_ZUG_SETUP", "1");
  EXPECT_EQ(Command({"setup", host_test::BrokenZugPath()}).out,
            "settings saved (zug_setup returned 1)\n");

  // The about box, like the settings, says when there was no terminal for it.
  const Outcome about_nowhere = Command({"about", host_test::BrokenZugPath()});
  EXPECT_EQ(about_nowhere.status, 1);
  // The identity line is printed even when the box cannot be shown. zug_name returns Shift-JIS
  // bytes, so this also checks that the host converts them to UTF-8.
  EXPECT_EQ(about_nowhere.out, "Broken.zug: 壊れた, zug interface version 101\n");
  EXPECT_EQ(about_nowhere.err,
            "reversi: Broken.zug could not show its about box: there is no terminal to show it "
            "in\n");
  env.Set("REVERSI_TERMINAL", "/dev/null");
  const Outcome about = Command({"about", host_test::BrokenZugPath()});
  EXPECT_EQ(about.status, 0);
  EXPECT_EQ(about.out, "Broken.zug: 壊れた, zug interface version 101\n");
  const Outcome rvs_about = Command({"about", host_test::OtterPath()});
  EXPECT_EQ(rvs_about.status, 0);
  EXPECT_EQ(rvs_about.out, "Otter.rvs: Otter, Rvs interface version 103\n");
}

TEST(MatchCommand, PrintsResultDiscsAndElo) {
  host_test::TempDir dir;
  // Options are given in both forms, "--games 4" and "--jobs=2". The number of games has to be
  // even, or the command is refused.
  const Outcome r = Command({"match", host_test::OtterPath(), host_test::BrokenRvsPath(), "--games",
                             "4", "--jobs=2", "--records", dir.path()});
  EXPECT_EQ(r.status, 0) << r.err;
  // The pattern accepts any split of the four games, so the test does not depend on how well Otter
  // plays.
  EXPECT_TRUE(std::regex_search(r.out, std::regex("Otter vs Broken: \\+[0-4] =[0-4] -[0-4] \\(")))
      << r.out;
  EXPECT_TRUE(Contains(r.out, "Elo difference: ")) << r.out;
  EXPECT_TRUE(Contains(r.out, "records: " + dir.path() + " (4 games, .ggf and .txt)")) << r.out;
  EXPECT_TRUE(Contains(r.err, "[4/4] Otter +")) << r.err;
}

TEST(MatchCommand, PlaysEveryOpeningWithBothColoursByDefault) {
  host_test::TempDir dir;
  const std::string openings = dir.path() + "/openings.txt";
  std::ofstream(openings) << "f5d6\nf5f6\nf5f4\n";
  // Without --games the three openings are each played twice with colours exchanged, which makes
  // the 6 games expected below. The same plug-in on both sides is told apart by the suffix #2.
  const Outcome r =
      Command({"match", host_test::OtterPath(), host_test::OtterPath(), "--openings", openings});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(Contains(r.out, "), 6 games, ")) << r.out;
  EXPECT_TRUE(Contains(r.out, "Otter vs Otter#2: +")) << r.out;
}

TEST(TournamentCommand, PrintsTheCrosstable) {
  const Outcome r = Command({"tournament", host_test::OtterPath(), host_test::BrokenRvsPath(),
                             host_test::BrokenZugPath(), "--games", "2"});
  EXPECT_EQ(r.status, 0) << r.err;
  // Three engines make three pairings, and two games for each give 6.
  EXPECT_TRUE(Contains(r.out, "tournament: 3 engines, 2 games a pairing, 6 games")) << r.out;
  // The plug-in calls itself 壊れた, yet its label is Broken, which clashes with Broken.rvs and so
  // gets the #2.
  EXPECT_TRUE(Contains(r.out, "  Broken#2 = Broken.zug: 壊れた, zug interface version 101\n"))
      << r.out;
  EXPECT_TRUE(Contains(r.out, "Points  Games  W-D-L")) << r.out;
}

TEST(BadInput, GivesOneLineAndANonZeroStatus) {
  host_test::TempDir dir;
  const std::string text_file = dir.path() + "/text.rvs";
  // 200 bytes are more than a 64-byte ELF header, so the loader complains of the header's content
  // and not of a file that is too short.
  std::ofstream(text_file) << std::string(200, 'x');
  const std::string otter = host_test::OtterPath();
  // The first line is a move list and the second a board of 1 + 26 + 10 + 27 = 64 squares. The GTP
  // case below therefore has to name opening 2.
  const std::string set_up = dir.path() + "/set-up.txt";
  // The start with one more disc, on a1.
  std::ofstream(set_up) << "f5d6\nX" << std::string(26, '-') << "OX------XO" << std::string(27, '-')
                        << " X\n";
  const std::string gtp_engine = "gtp:python3 " + std::string(PEERS_DIR) + "/fake_gtp.py good";
  // Status 2 stands for a command line that is wrong in itself, 1 for a well-formed one whose
  // position, plug-in, file or address cannot be used. `error` need only be a part of the message.
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string error;
  };
  // Some values are picked to reach one check and not another: 99999999998 and 200002 are even, so
  // they pass the evenness rule and meet the upper limit. The first also exceeds 32 bits, and the
  // message must repeat it unchanged. In "f5f5" white's reply falls on the disc just played, so
  // move 2 is blamed.
  const Case cases[] = {
      {{}, 2, "no command"},
      {{"fly"}, 2, "unknown command \"fly\" (see \"reversi help\")"},
      {{"thnik", otter, "f5"}, 2, "unknown command \"thnik\"; did you mean \"think\"?"},
      {{"think", "Ottter", "f5"}, 1, "Ottter: no such plug-in (did you mean Otter? looked in "},
      {{"think", "otter.zug", "f5"},
       1,
       "otter.zug: no such plug-in (did you mean Otter.rvs? looked in "},
      {{"help", "fly"}, 2, "no command \"fly\""},
      {{"help", "match", "play"}, 2, "help takes one command"},
      {{"think", otter}, 2, "expected: think PLUGIN POSITION"},
      {{"think", otter, "f5f5"}, 1, "move 2 f5 is not legal for white"},
      {{"think", otter, "???"}, 1, "malformed position"},
      {{"think", dir.path() + "/none.rvs", "f5"}, 1, dir.path() + "/none.rvs: no such file"},
      {{"think", text_file, "f5"}, 1, text_file + ": invalid ELF header"},
      {{"think", std::string(BROKEN_DIR) + "/NotAPlugin.so", "f5"}, 1, "not a plug-in"},
      {{"think", otter, "X" + std::string(63, 'X') + " O"}, 1, "the game is over in this position"},
      {{"think", otter, "f5", "--time-limit", "-1"}, 2, "--time-limit needs a positive number"},
      {{"think", otter, "f5", "--colour", "red"},
       2,
       "unknown option --colour for think (see \"reversi help think\")"},
      {{"perft", "0"}, 2, "perft DEPTH needs a depth from 1 to 20"},
      {{"perft", "six"}, 2, "perft DEPTH needs a depth from 1 to 20"},
      {{"perft", "6", "--hash-mb", "0"}, 2, "--hash-mb needs a positive whole number"},
      {{"perft", "6", "--hash-mb", "2000000000"}, 2, "is more than this machine's memory"},
      {{"match", otter, otter, "--games", "3"}, 2, "--games must be even"},
      {{"match", otter, otter, "--games", "99999999998"},
       2,
       "--games takes at most 200000, not 99999999998"},
      {{"tournament", otter, otter, "--games", "200002"}, 2, "--games takes at most 200000"},
      {{"match", otter, otter, "--jobs", "0"}, 2, "--jobs needs a positive whole number"},
      {{"match", otter, otter, "--openings", dir.path() + "/none.txt"},
       1,
       "none.txt: cannot be read"},
      {{"match", otter}, 2, "expected match A B"},
      {{"match", otter, gtp_engine, "--openings", set_up},
       1,
       "cannot be given a set-up board (GTP games start from the starting position), and "
       "opening 2 is one"},
      {{"tournament", otter}, 2, "a tournament needs at least two plug-ins"},
      {{"play", otter, "--human", "green"}, 2, "--human is black or white"},
      {{"play", otter, "--position", "f5q"}, 1, "malformed"},
      {{"setup", otter}, 1, "Otter.rvs has no settings: the Rvs interface has none"},
      {{"info"}, 2, "expected info PLUGIN"},
      {{"info", REVERSI_BINARY}, 1, "a Linux program, not a plug-in"},
      {{"serve", "--port", "70000"}, 2, "--port needs a port number from 0"},
      {{"serve", "--port", "0", "--listen", "256.0.0.1"}, 1, "cannot listen on 256.0.0.1"},
      {{"serve", dir.path() + "/none.rvs"}, 1, "none.rvs: no such file"},
  };
  for (const Case& c : cases) {
    const Outcome r = Command(c.args);
    std::string shown;
    for (const std::string& arg : c.args) shown += arg + " ";
    EXPECT_EQ(r.status, c.status) << shown << r.err;
    EXPECT_EQ(r.err.rfind("reversi: ", 0), 0u) << shown << r.err;
    // Exactly one newline: a usage text or a second message after the error would fail here.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << shown << r.err;
    EXPECT_TRUE(Contains(r.err, c.error)) << shown << r.err;
  }
}

TEST(BadInput, APluginThatCrashesInSetupIsReported) {
  host_test::ScopedEnv env;
  // zug_setup hands this word to Misbehave, which calls abort() before any value is returned.
  // Command must still come back, with the signal named in its one line.
  env.Set("BROKEN_ZUG_SETUP", "abort");
  const Outcome r = Command({"setup", host_test::BrokenZugPath()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "reversi: Broken.zug aborted with SIGABRT (Aborted)\n");
}

}  // namespace
