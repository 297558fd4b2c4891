/*
 * Runs one command line: RunCommand takes out the options that hold for every command, applies
 * them to the plug-in folders and the worker sandbox, and hands the remaining words to the
 * function for the command they name. A typical command function parses its words, opens its
 * engines, writes results to `out` and returns an exit status. Wrong usage and failures travel as
 * CommandError exceptions, so a function can give up at any point and RunCommand turns them into
 * one line on `err` and a status. The global options must be applied before the dispatch, since
 * the commands look up plug-ins and start workers.
 */
#include "host/cli/commands.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>
#include <stdexcept>
#include <thread>

#include "game/game_perft.h"
#include "host/cli/arguments.h"
#include "host/cli/global_options.h"
#include "host/cli/match_commands.h"
#include "host/cli/perft_timer.h"
#include "host/cli/play.h"
#include "host/cli/player_args.h"
#include "host/cli/report_command.h"
#include "host/cli/usage.h"
#include "host/cli/version.h"
#include "host/engine_bench/engine_bench.h"
#include "host/gui_adapters/gtp_adapter.h"
#include "host/gui_adapters/nboard_adapter.h"
#include "host/input/text.h"
#include "host/lineup/player_kinds.h"
#include "host/match/openings.h"
#include "host/notation/position_text.h"
#include "host/plugins/embedded_version.h"
#include "host/plugins/plugin.h"
#include "host/plugins/plugin_files.h"
#include "host/plugins/plugin_player.h"
#include "host/system/console.h"
#include "host/system/memory.h"
#include "host/system/reader_gone.h"
#include "host/web/serve.h"

namespace host {

namespace {

int Think(const std::vector<std::string>& args, std::ostream& out) {
  const Arguments a = Parse(args, 1);
  if (a.positional.size() < 2) Usage("expected: think PLUGIN POSITION");
  std::string text;
  // The shell may have split the position into several words: a board and its side to move given
  // as two words reach ParsePosition as one text, joined by a single space.
  for (size_t i = 1; i < a.positional.size(); ++i) text += (i > 1 ? " " : "") + a.positional[i];
  std::string error;
  std::optional<game::Position> position = ParsePosition(text, &error);
  if (!position) Fail(error);
  // Finished games are refused before the pass below is considered. After this check, a side
  // without a legal move faces an opponent who has one, so a single pass is enough to reach a
  // position with a move to find.
  if (game::GameOver(*position)) {
    Fail("the game is over in this position (black " +
         std::to_string(game::DiscCount(*position, game::Colour::Black)) + ", white " +
         std::to_string(game::DiscCount(*position, game::Colour::White)) + "): there is no move");
  }
  Plugin::Options options;
  options.time_limit = TimeLimit(a);
  std::unique_ptr<Plugin> engine = LoadEngine(a.positional[0], options);
  if (!game::LegalMoves(*position)) {
    out << ColourName(position->to_move) << " has no legal move and passes; "
        << ColourName(game::Opponent(position->to_move)) << " to move\n";
    // Changes the side to move, so the message above has to be written first; the "side:" line
    // further down then names the side the engine really moved for.
    game::Pass(*position);
  }
  const MoveAnswer answer = engine->Think(*position);
  if (!answer.ok()) Fail(engine->info().FileName() + " " + answer.reason);
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.3f s", answer.seconds);
  out << "engine: " << engine->info().Describe() << "\n";
  out << "side:   " << ColourName(position->to_move) << "\n";
  out << "move:   " << game::SquareName(answer.square) << "\n";
  out << "remark: " << answer.remark << "\n";
  // The score is optional in the answer, and its absence is printed as such rather than as 0,
  // which would read as an even position.
  if (answer.score) {
    char score[32];
    std::snprintf(score, sizeof score, "%f", *answer.score);
    out << "score:  " << score << "\n";
  } else {
    out << "score:  none (the zug interface has no score)\n";
  }
  out << "time:   " << seconds << "\n";
  return 0;
}

int Play(const std::vector<std::string>& args, std::istream& in, std::ostream& out) {
  const Arguments a = Parse(args, 1);
  ExpectPositional(a, 1, "play PLUGIN [--human black|white] [--position POSITION]");
  game::Position start = game::StartPosition();
  if (a.options.count("position")) {
    std::string error;
    // The position is checked before the computer player is opened, so a bad --position fails
    // without starting an engine.
    const std::optional<game::Position> position = ParsePosition(a.options.at("position"), &error);
    if (!position) Fail(error);
    if (game::GameOver(*position)) Fail("the game is over in the position given");
    start = *position;
  }
  game::Colour human = game::Colour::Black;
  if (a.options.count("human")) {
    const std::string& side = a.options.at("human");
    if (side == "white") {
      human = game::Colour::White;
    } else if (side != "black") {
      Usage("--human is black or white, not \"" + side + "\"");
    }
  }
  PlayerOptions options;
  options.time_limit = TimeLimit(a);
  std::string error;
  std::unique_ptr<Player> computer = OpenPlayer(PlayerArg(a.positional[0], a), options, &error);
  if (!computer) Fail(error);
  // Interactive only when the game reads the process's own standard input and that is a terminal
  // (descriptor 0). Moves piped in, or read from another stream passed to RunCommand, count as a
  // script.
  const bool interactive = &in == &std::cin && IsTerminal(0);
  return RunPlay(*computer, human, start, in, out, interactive);
}

int Info(const std::vector<std::string>& args, std::ostream& out) {
  const Arguments a = Parse(args, 1);
  ExpectPositional(a, 1, "info PLUGIN");
  const std::string path = PluginPath(a.positional[0]);
  // Reads the version stamp from the file itself, without loading it, which is what lets the
  // checks below turn away a program and describe a plug-in of another system. A file with no
  // stamp, or a stamp with no text, shows "not recorded" as its build.
  const std::optional<EmbeddedVersion> stamp = ReadEmbeddedVersion(path);
  const std::string build = stamp && stamp->text ? *stamp->text : "not recorded";
  if (stamp && stamp->program) Fail(path + ": " + ProgramNotPlugin(stamp->format));
  // A format that is known but not native ends here with status 0. An unknown format is not turned
  // away: it goes on to LoadEngine like a native one.
  if (stamp && stamp->format != BinaryFormat::kUnknown && stamp->format != kNativeBinaryFormat) {
    // A plug-in of the other system cannot be loaded here; its version can be read.
    out << "file:      " << path << "\n";
    out << "build:     " << build << "\n";
    out << (stamp->format == BinaryFormat::kPe
                ? "interface: Windows DLL (for a Windows host, or under wine)\n"
                : "interface: Linux plug-in (for the Linux host)\n");
    return 0;
  }
  const std::unique_ptr<Plugin> engine = LoadEngine(path, {});
  const PluginInfo& info = engine->info();
  out << "file:      " << info.path << "\n";
  out << "name:      " << info.name << "\n";
  out << "interface: " << info.InterfaceName() << "\n";
  out << "version:   " << (info.version ? std::to_string(*info.version) : "none") << "\n";
  if (!info.machine.empty()) out << "machine:   " << info.machine << " DLL\n";
  out << "build:     " << build << "\n";
  out << "exports:  ";
  for (const std::string& name : info.ExportNames()) out << " " << name;
  out << "\n";
  out << "sandbox:   " << info.sandbox << "\n";
  return 0;
}

int Dialog(const std::vector<std::string>& args, std::ostream& out) {
  const bool setup = args[0] == "setup";
  const Arguments a = Parse(args, 1);
  ExpectPositional(a, 1, setup ? "setup PLUGIN" : "about PLUGIN");
  Plugin::Options options;
  options.dialogs = WorkerDialogs::kTerminal;  // the plug-in's dialogs talk to the terminal
  const std::unique_ptr<Plugin> engine = LoadEngine(a.positional[0], options);
  const PluginInfo& info = engine->info();
  if (!setup) out << info.Describe() << "\n";
  // The plug-in's dialog writes to the same terminal from its worker, so the description must
  // leave our buffer first or it could appear after the dialog.
  out.flush();
  const ExportBit needed = setup ? kZugSetup : kZugAbout;
  // The export is checked before the call, so that a plug-in without the dialog gets a message
  // naming the missing function. A missing about box is no failure for an Rvs plug-in, but missing
  // settings are.
  if (!info.Has(needed)) {
    const std::string what = setup ? "settings" : "about box";
    if (info.interface == Interface::kRvs) {
      if (!setup) return 0;  // the description above is all an Rvs plug-in tells
      Fail(info.FileName() + " has no " + what + ": the Rvs interface has none");
    }
    Fail(info.FileName() + " has no " + what + " (it does not export " +
         (setup ? "zug_setup" : "zug_about") + ")");
  }
  std::string error;
  // No value means the call itself failed, with the reason in `error`; a value is what the
  // plug-in's function returned, and 0 is a valid one.
  const std::optional<int64_t> result = setup ? engine->Setup(&error) : engine->About(&error);
  if (!result) Fail(info.FileName() + " " + error);
  if (!setup && !DialogsCanBeShown()) {
    Fail(info.FileName() + " could not show its about box: there is no terminal to show it in");
  }
  if (setup) {
    // A return of 0 normally means the user cancelled. Without a terminal nobody saw the dialog,
    // so the same 0 is reported as a failure with status 1. A nonzero result counts as saved even
    // then.
    if (*result == 0 && !DialogsCanBeShown()) {
      Fail(info.FileName() + " could not show its settings: there is no terminal to show them " +
           "in, so nothing changed (zug_setup returned 0)");
    }
    out << (*result ? "settings saved" : "cancelled") << " (zug_setup returned " << *result
        << ")\n";
  }
  return 0;
}

// The engine behind a GUI: restarted in a fresh worker after a crash or a
// time-out, so the GUI gets an error instead of a dead engine.
int Protocol(const std::vector<std::string>& args, std::istream& in, std::ostream& out) {
  const bool nboard = args[0] == "nboard";
  const Arguments a = Parse(args, 1);
  ExpectPositional(a, 1, nboard ? "nboard PLUGIN" : "gtp PLUGIN");
  PlayerOptions options;
  // A hung engine is ended at the limit (and restarted), never waited for.
  options.time_limit = TimeLimit(a).value_or(kAdapterTimeLimit);
  const PlayerSpec player = PluginSpec(PluginPath(a.positional[0]));
  // The lambda captures the player and the options by value, so each engine it opens gets the same
  // plug-in and time limit, and it does not depend on these locals.
  EngineSlot engine(
      [player, options](std::string* error) { return OpenPlayer(player, options, error); });
  std::string error;
  // Opened before the session starts, so a plug-in that cannot be loaded ends the command with one
  // error line and status 1 instead of failing in the middle of the protocol.
  if (!engine.Open(&error)) Fail(error);
  // A GUI that is gone shows up as a failed write, which ends the session;
  // one that goes during a search ends the search and the session at once
  // (the engine's worker dies with us), for nobody is left to answer.  The
  // end of the input alone lets the search in hand finish (within the time
  // limit): a script may still read its answer.
  IgnoreBrokenPipes();
  // Two flags shared by this thread and the watch's callback. Each side sets its own flag before
  // it reads the other's: if the GUI goes just as a search starts, at least one side sees both
  // flags true and exits. Swapping either pair of steps would open a gap in which the search runs
  // on with nobody to read it.
  std::atomic<bool> searching = false;
  std::atomic<bool> gone = false;
  std::optional<ReaderGoneWatch> watch;
  // Only the real standard output has a reader to watch; with another stream the session runs
  // without the early exit.
  if (&out == &std::cout) {
    engine.OnSearch([&](bool starts) {
      searching = starts;
      if (starts && gone) std::_Exit(0);
    });
    // The watch is declared after the flags its callback refers to, and is therefore destroyed
    // before them. The callback leaves an idle session alone: there the next failed write, or the
    // next search to start, ends it.
    watch.emplace([&] {
      gone = true;
      if (searching) std::_Exit(0);
    });
  }
  return nboard ? RunNboard(engine, in, out) : RunGtp(engine, in, out);
}

// `perft DEPTH [--hash] [--hash-mb N]`: the count on standard output, the
// time and the rate on standard error (so scripts can read the count alone).
int Perft(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // --hash is a bare word here, taken out wherever it stands. Parse reads the word after any
  // option it does not know as a flag as that option's value, so it must not see this one.
  std::vector<std::string> rest;
  bool hashed = false;
  for (const std::string& arg : args) {
    if (arg == "--hash") {
      hashed = true;
    } else {
      rest.push_back(arg);
    }
  }
  const Arguments a = Parse(rest, 1);
  ExpectPositional(a, 1, "perft DEPTH [--hash] [--hash-mb N]");
  const std::optional<int> read_depth = ReadNumber<int>(a.positional[0]);
  if (!read_depth || *read_depth < 1 || *read_depth > 20) {
    Usage("perft DEPTH needs a depth from 1 to 20, not \"" + a.positional[0] + "\"");
  }
  const int depth = *read_depth;
  size_t table_bytes = game::DefaultPerftTableBytes(depth);
  if (a.options.count("hash-mb")) {
    // Giving a table size asks for the hashed walk by itself, without --hash. The shift turns MiB
    // into bytes: 64 << 20 is 67108864.
    hashed = true;
    table_bytes = static_cast<size_t>(PositiveInt(a, "hash-mb", 1)) << 20;
    const std::optional<uint64_t> memory = PhysicalMemoryBytes();
    // The check is skipped when the machine's memory is not known; a table that then cannot be
    // allocated ends in the bad_alloc handler below.
    if (memory && table_bytes > *memory) {
      Usage("--hash-mb " + a.options.at("hash-mb") + " is more than this machine's memory");
    }
  }
  // Started after the arguments are checked, so the time covers the table's allocation and the
  // walk, not the parsing.
  const PerftTimer timer;
  uint64_t leaves = 0;
  try {
    leaves = hashed ? game::HashedPerft(game::StartPosition(), depth, table_bytes)
                    : game::Perft(game::StartPosition(), depth);
  } catch (const std::bad_alloc&) {
    Fail("no room for a table of " + std::to_string(table_bytes >> 20) + " MiB");
  }
  out << leaves << "\n";
  // Sends the count out before the timing goes to the other stream, so the two come in order where
  // both reach one terminal.
  out.flush();
  err << timer.Report(leaves,
                      hashed ? "hashed walk, " + std::to_string(table_bytes >> 20) + " MiB table"
                             : "plain walk")
      << "\n";
  return 0;
}

// The web page: the build's plug-ins, the players named here (plug-ins,
// engine programs, engines of the engines file) and every engine of
// --engines FILE, nothing else.
int Serve(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::vector<std::string> rest = args;
  // Erased from a copy before Parse, so that the word after --open stays an argument of its own;
  // the number of words removed tells whether the flag was given.
  const bool open_page = std::erase(rest, "--open") > 0;  // a flag, without a value
  const Arguments a = Parse(rest, 1);
  web::ServeOptions options;
  if (a.options.count("port")) {
    const std::string& text = a.options.at("port");
    const std::optional<int> port = ReadNumber<int>(text);
    if (!port || *port < 0 || *port > 65535) {
      Usage("--port needs a port number from 0 (any free one) to 65535, not \"" + text + "\"");
    }
    options.port = *port;
  }
  const unsigned cores = std::thread::hardware_concurrency();
  // hardware_concurrency may return 0 when the number of cores is unknown; one job is the default
  // then.
  options.jobs = PositiveInt(a, "jobs", cores ? static_cast<int>(cores) : 1);
  // Assigned only when the option is given, so otherwise ServeOptions keeps its own default limit.
  if (const std::optional<double> limit = TimeLimit(a)) options.time_limit = limit;
  if (a.options.count("listen")) options.listen = a.options.at("listen");
  std::vector<PlayerSpec> players;
  // A plug-in named again, an engine given twice, is offered once.
  auto offer = [&](const PlayerSpec& player) {
    if (std::none_of(players.begin(), players.end(),
                     [&](const PlayerSpec& p) { return p.source == player.source; })) {
      players.push_back(player);
    }
  };
  // The first offer of a source wins, so this order is the order of the list: the build's
  // plug-ins, then the players named on the command line, then those of the engines file.
  for (const std::string& path : AllPlugins()) offer(PluginSpec(path));
  for (const std::string& name : a.positional) offer(PlayerArg(name, a));
  for (const PlayerSpec& player : EnginesFilePlayers(a)) offer(player);
  if (players.empty()) {
    Fail("no plug-ins in " + DescribeFolders(PluginFolders()) + " and no engine named");
  }
  return web::Serve(players, options, out, err, open_page);
}

// `bench [ENGINE...]`: the bench positions through each engine's worker.
int Bench(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const Arguments a = Parse(args, 1);
  std::vector<PlayerSpec> players;
  for (const std::string& name : a.positional) players.push_back(PlayerArg(name, a));
  // The build's plug-ins are only a default: naming one engine benches that one alone.
  if (players.empty()) {
    for (const std::string& path : AllPlugins()) players.push_back(PluginSpec(path));
    if (players.empty()) Fail("no plug-ins in " + DescribeFolders(PluginFolders()));
  }
  out << "bench: " << BenchPositions().size()
      << " positions per engine (52 to 10 empty squares), one worker per engine\n";
  out << "engine          answers   time (s)   nodes   nodes/s   signature\n";
  bool failed = false;
  for (const PlayerSpec& player : players) {
    std::string error;
    const std::optional<EngineBench> bench = RunEngineBench(player, &error);
    // An engine without any result ends the whole bench here. One that has a result with a failure
    // in it still gets its row, and the engines after it are run; the exit status becomes 1 at the
    // end.
    if (!bench) Fail(error);
    char row[160];
    const std::string nodes = bench->nodes ? std::to_string(*bench->nodes) : "-";
    // The rate needs both a node count and a time above zero, which also keeps the division from
    // dividing by zero; otherwise the column shows "-".
    const std::string rate =
        bench->nodes && bench->seconds > 0
            ? std::to_string(static_cast<uint64_t>(*bench->nodes / bench->seconds))
            : "-";
    std::snprintf(row, sizeof row, "%-14s %8d %10.3f %7s %9s   %s\n", bench->label.c_str(),
                  bench->answered, bench->seconds, nodes.c_str(), rate.c_str(),
                  SignatureText(bench->signature).c_str());
    out << row;
    if (!bench->failure.empty()) {
      out.flush();
      err << "reversi: " << bench->label << " " << bench->failure << "\n";
      failed = true;
    }
  }
  out << "nodes: - where the engine reports none (no plug-in interface carries a count)\n";
  return failed ? 1 : 0;
}

// --help, -h, and on Windows /? as its programs take it.
bool IsHelpWord(const std::string& arg) {
#if defined(_WIN32)
  if (arg == "/?") return true;
#endif
  return arg == "--help" || arg == "-h";
}

// `reversi COMMAND --help` (or -h) anywhere among the arguments.
bool AsksForHelp(const std::vector<std::string>& args) {
  // Skips the command's own name, and needs at least that one word: begin() + 1 on an empty list
  // would be out of range. RunCommand refuses an empty command line before it calls this.
  return std::any_of(args.begin() + 1, args.end(), IsHelpWord);
}

int Help(const std::vector<std::string>& args, std::ostream& out) {
  // args[0] may be "help", "--help" or "-h", since RunCommand sends them all here; "reversi --help
  // match" therefore prints the same as "reversi help match".
  if (args.size() == 1) {
    out << UsageOverview();
    return 0;
  }
  if (args.size() > 2) Usage("help takes one command");
  const CommandHelp* help = FindCommandHelp(args[1]);
  if (!help) Usage("no command \"" + args[1] + "\"");
  out << CommandUsage(*help);
  return 0;
}

}  // namespace

int RunCommand(const std::vector<std::string>& all_args, std::istream& in, std::ostream& out,
               std::ostream& err) {
  // Declared outside the try block so that the handler can still read it; it stays null when the
  // failure comes before a command is recognised.
  const CommandHelp* help = nullptr;  // of the command, for the hint after a usage error
  try {
    const GlobalOptions global = SplitGlobalOptions(all_args);
    // SplitGlobalOptions reports wrong usage in a field instead of throwing, and may have stopped
    // halfway, so the error is checked before its other fields are used.
    if (!global.error.empty()) Usage(global.error);
    SetExtraPluginFolders(global.plugin_folders);
    SetWorkerSandbox(global.sandbox);
    const std::vector<std::string>& args = global.rest;
    if (args.empty()) Usage("no command");
    const std::string& command = args[0];
    help = FindCommandHelp(command);
    // Answered before the command parses anything, so "reversi match --help" works without the two
    // players that match requires.
    if (help && AsksForHelp(args)) {
      out << CommandUsage(*help);
      return 0;
    }
    if (command == "help" || IsHelpWord(command)) return Help(args, out);
    if (command == "--version") {
      out << VersionText() << "\n";
      return 0;
    }
    if (command == "think") return Think(args, out);
    if (command == "play") return Play(args, in, out);
    if (command == "match") return Match(args, out, err);
    if (command == "tournament") return Tournament(args, out, err);
    if (command == "report") return Report(args, out, err);
    if (command == "info") return Info(args, out);
    if (command == "setup" || command == "about") return Dialog(args, out);
    if (command == "nboard" || command == "gtp") return Protocol(args, in, out);
    if (command == "serve") return Serve(args, out, err);
    if (command == "perft") return Perft(args, out, err);
    if (command == "bench") return Bench(args, out, err);
    std::vector<std::string> names;
    for (const CommandHelp& help : CommandHelps()) names.push_back(help.name);
    const std::string nearest = Nearest(command, names);
    // Usage does not return, so an unknown command leaves through the handler below with status 2;
    // the suggestion is left out when Nearest finds no name.
    Usage("unknown command \"" + command + "\"" +
          (nearest.empty() ? "" : "; did you mean \"" + nearest + "\"?"));
  } catch (const CommandError& e) {
    // CommandError is itself a std::exception, so its handler has to come first, or the status it
    // carries would be lost. Output already written is flushed so that it precedes the error line.
    out.flush();
    err << "reversi: " << e.what();
    if (e.status == 2) {
      // The hint names the command when it is known: a mistake in "match" points to "reversi help
      // match". For an unknown command, or for help itself, it is plain "reversi help".
      const bool about_command = help && help->name != "help";
      err << " (see \"reversi help" << (about_command ? " " + help->name : "") << "\")";
    }
    err << "\n";
    return e.status;
  } catch (const std::exception& e) {
    out.flush();
    err << "reversi: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace host
