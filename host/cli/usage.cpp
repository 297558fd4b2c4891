/*
 * Keeps the help of the whole command line in one table and turns it into text. Commands() builds
 * the table on its first call, and the other functions here read that same copy. ValueOptions and
 * FlagOptions sort a command's options by whether their value text is empty, so editing a value in
 * the table changes the option's kind as well as the printed help. UsageOverview prints one line
 * per command and then the shared terms, while CommandUsage prints a single entry and lays out its
 * options through OptionLines.
 */
#include "host/cli/usage.h"

#include <algorithm>

#include "host/system/paths.h"

namespace host {

namespace {

// Adjacent literals are joined at compile time, so the macro in the middle must expand to a string
// literal. The text ends with its own line end because UsageOverview and CommandUsage append terms
// without adding one; the other terms keep the same rule.
constexpr const char* kPluginTerm =
    "PLUGIN: a .rvs or .zug file, or the name of one (Kite, otter.rvs: case does\n"
    "  not matter where the name is unambiguous) in the folders of --plugins DIR,\n"
    "  then of REVERSI_PLUGIN_PATH (" REVERSI_FOLDER_LIST_EXAMPLE
    "), then the plug-ins folder of the\n"
    "  build or of the installed tree\n";

constexpr const char* kPlayerTerm =
    "PLAYER: a PLUGIN, an engine program gtp:COMMAND or nboard:COMMAND, with\n"
    "  settings if need be (nboard[depth=4,dir=" REVERSI_FOLDER_EXAMPLE
    ",name=Mine]:COMMAND), or\n"
    "  the name of an engine in the engines file (--engines FILE, by default\n"
    "  " REVERSI_ENGINES_FILE_EXAMPLE "; the README shows both)\n";

constexpr const char* kPositionTerm =
    "POSITION: a transcript (f5d6c3), 64 squares and the side to move\n"
    "  (\"---...--- X\": - or . empty, X or * black, O white) or a PositionString\n"
    "  (\"*|---...\")\n";

// Used by match and tournament through kGameOptions. The other commands with a --time-limit spell
// out their own text, since the limit has another default or another effect there.
const OptionHelp kTimeLimit = {"time-limit", "SECONDS",
                               "per move; a player that exceeds it loses the game"};
// This and kTimeLimit must stay above kGameOptions, which copies them: objects at namespace scope
// in one file are initialised in the order of their definitions.
const OptionHelp kEngines = {"engines", "FILE", "named engine programs (see PLAYER)"};

// The options match and tournament have in common. A \n inside a text is a chosen line break, and
// OptionLines indents what follows it to the text column; nothing wraps a long line by itself.
const std::vector<OptionHelp> kGameOptions = {
    {"games", "N", "games per pairing, even (default: every opening with\nboth colours)"},
    {"jobs", "N",
     "games played at once (default: the number of cores; at most\nthe number of games and twice "
     "the cores)"},
    {"openings", "FILE", "openings from a file: transcripts or boards, one a\nline"},
    {"random-openings", "PLIES", "random openings of PLIES moves (at most 40)"},
    {"seed", "N", "the seed of the random openings (default 1)"},
    {"records", "DIR",
     "a .ggf and a .txt record of every game, in DIR, with\nthe schedule (schedule.json)"},
    {"resume", "",
     "continue the match whose records are in --records DIR: the\ngames there are read back, "
     "the others played (the same\ncommand, with the same options)"},
    {"shard", "I/N",
     "play the I-th of N parts of the games (each opening's two\ngames together), into its own "
     "--records DIR; reversi report\nmerges the parts"},
    kTimeLimit,
    kEngines,
};

// Works on a copy of the shared list, so --sprt does not reach tournament. Its value text names up
// to four words, but ValueOptions passes on only the name "sprt", not how many words follow it.
std::vector<OptionHelp> MatchOptions() {
  std::vector<OptionHelp> options = kGameOptions;
  options.push_back({"sprt", "ELO0 ELO1 [ALPHA BETA]",
                     "stop once the sequential test decides between an Elo\n"
                     "difference of ELO0 and one of ELO1 (error rates ALPHA\n"
                     "and BETA, default 0.05 each)"});
  return options;
}

// The empty value makes --gauntlet a flag, listed by FlagOptions beside --resume.
std::vector<OptionHelp> TournamentOptions() {
  std::vector<OptionHelp> options = kGameOptions;
  options.push_back({"gauntlet", "", "the first player against each of the others only"});
  return options;
}

// The table is a function-local static: built once, on the first call, and kept until the program
// ends, so references and pointers into it stay valid. It copies the option objects above, so the
// first call must come after they are initialised, not from the static initialiser of another
// file. Each entry gives its fields in the order CommandHelp declares them: name, summary,
// synopsis, options, example, terms.
const std::vector<CommandHelp>& Commands() {
  static const std::vector<CommandHelp> commands = {
      {"think",
       "one move of an engine for a position, with its remark and score",
       "reversi think PLUGIN POSITION [--time-limit SECONDS]",
       {{"time-limit", "SECONDS", "the engine's answer must come within this time"}},
       "reversi think Kite f5d6c3",
       {kPluginTerm, kPositionTerm}},
      {"play",
       "play an engine in the terminal",
       "reversi play PLAYER [--human black|white] [--position POSITION] [OPTIONS]",
       {{"human", "black|white", "your colour (default black: you move first)"},
        {"position", "POSITION", "start from this position instead of the start"},
        {"time-limit", "SECONDS", "per move of the engine"},
        kEngines},
       "reversi play Kite --human white",
       {kPlayerTerm, kPositionTerm}},
      {"match",
       "a match of two players, each opening played with both colours",
       "reversi match PLAYER PLAYER [OPTIONS]",
       MatchOptions(),
       "reversi match Kite Otter --games 20 --records games",
       {kPlayerTerm}},
      {"tournament",
       "a round robin of engines (default: every plug-in), or a gauntlet",
       "reversi tournament [PLAYER...] [OPTIONS]",
       TournamentOptions(),
       "reversi tournament Kite Otter Bramble --random-openings 6 --games 10",
       {kPlayerTerm}},
      {"report",
       "a match's report from its records folders, its shards merged",
       "reversi report DIR...",
       {},
       "reversi report part-1 part-2 part-3",
       {"DIR...: records folders of one schedule (their schedule.json); the games\n"
        "  none of them holds are named\n",
        "Exit status: 0 every game is there (and no SPRT decided), 3 games are\n"
        "  missing and no SPRT decided, 4 the SPRT accepted ELO0, 5 it accepted\n"
        "  ELO1 (whatever is missing: the parts still running can be stopped),\n"
        "  1 a folder cannot be read or holds another schedule, 2 wrong usage\n"}},
      {"serve",
       "the engines in a web page: play with hints, watch a match, replay a record",
       "reversi serve [PLAYER...] [OPTIONS]",
       {{"port", "N", "the port (default 8088; 0: any free one)"},
        {"listen", "ADDRESS", "the address to listen on (default 127.0.0.1: this\nmachine only)"},
        {"jobs", "N", "games of a watched match played at once"},
        {"time-limit", "SECONDS", "per engine move, in games, matches and hints\n(default 10)"},
        {"engines", "FILE", "named engine programs (see PLAYER), every one\noffered"},
        {"open", "", "open the page in the browser once the server listens"}},
       "reversi serve " REVERSI_QUOTE "nboard:edax -nboard" REVERSI_QUOTE
       "   (then open http://127.0.0.1:8088/)",
       {"PLAYER...: offered besides the plug-ins of the plug-ins folder (and\n"
        "  the engines of --engines FILE); an NBoard engine gives hints and\n"
        "  graphs from its evals, a GTP engine plays only\n",
        kPlayerTerm}},
      {"nboard",
       "an engine for a GUI, speaking the NBoard protocol",
       "reversi nboard PLUGIN [--time-limit SECONDS]",
       {{"time-limit", "SECONDS",
         "per move (default 60); an engine that exceeds it is ended\nand restarted"}},
       "reversi nboard Kite   (the engine command to give the GUI)",
       {kPluginTerm}},
      {"gtp",
       "an engine for a GUI, speaking GTP",
       "reversi gtp PLUGIN [--time-limit SECONDS]",
       {{"time-limit", "SECONDS",
         "per move (default 60); an engine that exceeds it is ended\nand restarted"}},
       "reversi gtp Otter   (the engine command to give the GUI)",
       {kPluginTerm}},
      {"info",
       "what a plug-in file is: its name, interface, version, exports and sandbox",
       "reversi info PLUGIN",
       {},
       "reversi info Bramble",
       {kPluginTerm}},
      {"setup",
       "a plug-in's settings, where it has them (Bramble)",
       "reversi setup PLUGIN",
       {},
       "reversi setup Bramble",
       {kPluginTerm}},
      {"about",
       "a plug-in's about box",
       "reversi about PLUGIN",
       {},
       "reversi about Ember",
       {kPluginTerm}},
      {"bench",
       "the bench positions through each engine: time and signature",
       "reversi bench [PLUGIN...]",
       {},
       "reversi bench Kite",
       {"PLUGIN...: default every plug-in of the plug-ins folder\n", kPluginTerm}},
      {"perft",
       "leaves of the game tree from the start, counted",
       "reversi perft DEPTH [--hash] [--hash-mb N]   (DEPTH: 1 to 20)",
       {{"hash", "", "count transpositions once, in a table"},
        {"hash-mb", "N", "the table's size in MiB (implies --hash)"}},
       "reversi perft 9 --hash",
       {}},
      {"help",
       "this overview, or a command's options and an example",
       "reversi help [COMMAND]",
       {},
       "reversi help match",
       {}},
  };
  return commands;
}

// Puts the option's head on the left and its text from column 26 on, one output line for each line
// of the text. "  --jobs N" has 10 characters and is padded with 16 blanks. "  --sprt ELO0 ELO1
// [ALPHA BETA]" has 31, so it takes a line of its own and the text starts on the next.
std::string OptionLines(const OptionHelp& option) {
  std::string head = "  --" + option.name + (option.value.empty() ? "" : " " + option.value);
  constexpr size_t kColumn = 26;
  std::string text;
  size_t start = 0;
  for (;;) {
    const size_t end = option.text.find('\n', start);
    // On the last line `end` is npos and the count is far too large; substr cuts it to what is
    // left, so that line needs no case of its own.
    const std::string line = option.text.substr(start, end - start);
    // Empty only on the first pass, since each pass appends at least a line end. An option with an
    // empty text therefore still gets its head printed.
    if (text.empty()) {
      // The + 1 keeps at least one blank between head and text. "  --random-openings PLIES" has 25
      // characters and just fits; one more would move the text to the next line.
      if (head.size() + 1 > kColumn) {
        text = head + "\n" + std::string(kColumn, ' ');
      } else {
        // The head has at most 25 characters here, so resize only pads and cuts nothing off.
        head.resize(kColumn, ' ');
        text = head;
      }
    } else {
      text += std::string(kColumn, ' ');
    }
    text += line + "\n";
    // The test comes after the line is written, so the last line is not lost. A text that ended in
    // a line end would add one more line of nothing but blanks.
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return text;
}

}  // namespace

const std::vector<CommandHelp>& CommandHelps() { return Commands(); }

// Compares the whole name, case included. The pointer leads into the static table: it stays valid,
// and the caller must not delete it.
const CommandHelp* FindCommandHelp(const std::string& name) {
  const std::vector<CommandHelp>& commands = Commands();
  const auto found = std::find_if(commands.begin(), commands.end(),
                                  [&](const CommandHelp& help) { return help.name == name; });
  return found == commands.end() ? nullptr : &*found;
}

// Names come without their dashes, in table order. An unknown command gives an empty list, just
// like a command without options; FindCommandHelp tells the two apart. The general options
// --plugins, --sandbox and --memory-limit stand only in the overview's text, not in the table, so
// they appear in neither list.
std::vector<std::string> ValueOptions(const std::string& command) {
  std::vector<std::string> names;
  if (const CommandHelp* help = FindCommandHelp(command)) {
    for (const OptionHelp& option : help->options) {
      if (!option.value.empty()) names.push_back(option.name);
    }
  }
  return names;
}

// The counterpart of ValueOptions: each option of a command falls into exactly one of the two
// lists. For perft, "hash" comes from here and "hash-mb" from there.
std::vector<std::string> FlagOptions(const std::string& command) {
  std::vector<std::string> names;
  if (const CommandHelp* help = FindCommandHelp(command)) {
    for (const OptionHelp& option : help->options) {
      if (option.value.empty()) names.push_back(option.name);
    }
  }
  return names;
}

std::string UsageOverview() {
  std::string text =
      "usage: reversi [--plugins DIR] COMMAND [ARGUMENTS] [OPTIONS]\n"
      "               [--sandbox on|off] [--memory-limit SIZE]\n"
      "       reversi --version\n"
      "\n"
      "commands:\n";
  for (const CommandHelp& command : Commands()) {
    std::string name = "  " + command.name;
    // Two blanks and the name fill 14 columns. "tournament" takes 12 of them and leaves a gap of
    // two; a name of 12 letters would touch its summary, and a longer one would lose its end.
    name.resize(14, ' ');
    text += name + command.summary + "\n";
  }
  text +=
      "\n"
      "\"reversi help COMMAND\" or \"reversi COMMAND --help\" shows a command's options\n"
      "and an example.\n"
      "\n";
  // PLAYER comes before PLUGIN because its text refers to PLUGIN, which the next term then
  // explains.
  text += kPlayerTerm;
  text += kPluginTerm;
  text += kPositionTerm;
  // These exit statuses are the general ones. The further statuses 3 to 5 of report are described
  // in that command's own terms, as plain numbers to be kept in step by hand with the kReport
  // constants.
  text +=
      "\n"
      "Every plug-in runs in a sandbox (\"reversi info PLUGIN\" shows what holds): it\n"
      "reads only its own folder, the host's and the system's libraries, writes only\n"
      "the plug-ins' settings, starts no process and opens no network connection.\n"
      "--sandbox off lets plug-ins do anything you may; --memory-limit SIZE (2G by\n"
      "default; 512M, none) bounds a plug-in's address space.\n"
      "Exit status: 0 done, 1 failed (one line on standard error says why), 2 wrong\n"
      "usage, 130 a match or tournament stopped by Ctrl-C (its report is printed).\n";
  return text;
}

// Takes an entry, not a name, so the caller has to deal with a nullptr from FindCommandHelp first.
std::string CommandUsage(const CommandHelp& command) {
  std::string text = "usage: " + command.synopsis + "\n\n" + command.summary + "\n";
  // Commands without options, such as info or about, get no empty "options:" heading.
  if (!command.options.empty()) {
    text += "\noptions:\n";
    for (const OptionHelp& option : command.options) text += OptionLines(option);
  }
  text += "\nexample: " + command.example + "\n";
  // The blank line belongs to the terms: perft and help have none and end right after their
  // example.
  if (!command.terms.empty()) text += "\n";
  for (const std::string& term : command.terms) text += term;
  return text;
}

}  // namespace host
