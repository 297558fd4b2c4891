#include "host/cli/commands.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <new>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>

#include "game/game_perft.h"
#include "host/bench/engine_bench.h"
#include "host/cli/global_options.h"
#include "host/cli/perft_timer.h"
#include "host/cli/play.h"
#include "host/cli/usage.h"
#include "host/cli/version.h"
#include "host/external/engine_spec.h"
#include "host/external/engines_file.h"
#include "host/external/external_player.h"
#include "host/match/elo.h"
#include "host/match/interrupt.h"
#include "host/match/jobs.h"
#include "host/match/match_stats.h"
#include "host/match/openings.h"
#include "host/match/records.h"
#include "host/match/round_robin.h"
#include "host/notation/position_text.h"
#include "host/player/open_player.h"
#include "host/plugins/embedded_version.h"
#include "host/plugins/plugin.h"
#include "host/plugins/plugin_files.h"
#include "host/protocols/gtp_adapter.h"
#include "host/protocols/nboard_adapter.h"
#include "host/web/serve.h"

namespace host {

namespace {

// A command's failure: one line for the user and the exit status.
struct CommandError : std::runtime_error {
  CommandError(const std::string& message, int status)
      : std::runtime_error(message), status(status) {}
  int status;
};

[[noreturn]] void Fail(const std::string& message) { throw CommandError(message, 1); }
[[noreturn]] void Usage(const std::string& message) { throw CommandError(message, 2); }

struct Arguments {
  std::vector<std::string> positional;
  std::map<std::string, std::string> options;
};

// The options a command accepts are the ones its help lists.
Arguments Parse(const std::vector<std::string>& args, size_t first) {
  const std::vector<std::string> allowed = ValueOptions(args[0]);
  Arguments parsed;
  for (size_t i = first; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A board ("---...--- X") starts with dashes too: options start with a letter.
    const bool option = arg.size() > 2 && arg[0] == '-' && arg[1] == '-' &&
                        std::isalpha(static_cast<unsigned char>(arg[2]));
    if (!option) {
      parsed.positional.push_back(arg);
      continue;
    }
    std::string name = arg.substr(2);
    std::string value;
    const size_t equals = name.find('=');
    if (equals != std::string::npos) {
      value = name.substr(equals + 1);
      name = name.substr(0, equals);
    } else if (i + 1 < args.size()) {
      value = args[++i];
    } else {
      Usage("option --" + name + " needs a value");
    }
    if (std::find(allowed.begin(), allowed.end(), name) == allowed.end())
      Usage("unknown option --" + name + " for " + args[0]);
    parsed.options[name] = value;
  }
  return parsed;
}

int PositiveInt(const Arguments& a, const std::string& name, int fallback) {
  const auto found = a.options.find(name);
  if (found == a.options.end()) return fallback;
  int value = 0;
  const std::string& text = found->second;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value <= 0) {
    Usage("--" + name + " needs a positive whole number, not \"" + text + "\"");
  }
  return value;
}

std::optional<double> TimeLimit(const Arguments& a) {
  const auto found = a.options.find("time-limit");
  if (found == a.options.end()) return std::nullopt;
  double value = 0;
  const std::string& text = found->second;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !(value > 0)) {
    Usage("--time-limit needs a positive number of seconds, not \"" + text + "\"");
  }
  return value;
}

std::string PluginPath(const std::string& name) {
  std::string error;
  const std::optional<std::string> path = ResolvePlugin(name, &error);
  if (!path) Fail(error);
  return *path;
}

// The engines file of --engines FILE, or the default one where it exists;
// nullopt when there is none.
std::optional<std::vector<NamedEngine>> NamedEngines(const Arguments& a) {
  const bool given = a.options.count("engines") > 0;
  const std::string file = given ? a.options.at("engines") : DefaultEnginesFile();
  std::error_code ignored;
  if (file.empty() || (!given && !std::filesystem::exists(file, ignored))) return std::nullopt;
  std::string error;
  std::optional<std::vector<NamedEngine>> engines = LoadEnginesFile(file, &error);
  if (!engines) Fail(error);
  return engines;
}

// A player of play, match, tournament: a plug-in's path, an engine program
// ("gtp:COMMAND", "nboard[depth=4]:COMMAND") as given, or an engine of the
// engines file by its name.  A plug-in's name wins over an engine's.
std::string PlayerArg(const std::string& name, const Arguments& a) {
  std::string error;
  if (IsExternalPlayer(name)) {
    if (!ParseExternalSpec(name, &error)) Usage(error);
    return name;
  }
  // A file named with --engines is read (and its faults shown) even when
  // every player is a plug-in.
  const std::optional<std::vector<NamedEngine>> given =
      a.options.count("engines") ? NamedEngines(a) : std::nullopt;
  if (const std::optional<std::string> path = ResolvePlugin(name, &error)) return *path;
  const std::optional<std::vector<NamedEngine>> engines = given ? given : NamedEngines(a);
  if (engines) {
    if (const NamedEngine* engine = FindNamedEngine(*engines, name)) return engine->player_arg;
  }
  Fail(error);
}

std::unique_ptr<Plugin> LoadEngine(const std::string& name, const Plugin::Options& options) {
  std::string error;
  std::unique_ptr<Plugin> engine = Plugin::Load(PluginPath(name), options, &error);
  if (!engine) Fail(error);
  return engine;
}

void ExpectPositional(const Arguments& a, size_t count, const char* what) {
  if (a.positional.size() != count) Usage(std::string("expected ") + what);
}

int Think(const std::vector<std::string>& args, std::ostream& out) {
  const Arguments a = Parse(args, 1);
  if (a.positional.size() < 2) Usage("expected: think PLUGIN POSITION");
  std::string text;
  for (size_t i = 1; i < a.positional.size(); ++i) text += (i > 1 ? " " : "") + a.positional[i];
  std::string error;
  std::optional<game::Position> position = ParsePosition(text, &error);
  if (!position) Fail(error);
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
  const bool interactive = &in == &std::cin && isatty(STDIN_FILENO);
  return RunPlay(*computer, human, start, in, out, interactive);
}

// --random-openings PLIES [--seed N]: as many openings as --games asks
// for (by default as many as the built-in set).
std::vector<Line> RandomOpeningsOption(const Arguments& a) {
  const int plies = PositiveInt(a, "random-openings", 8);
  if (plies > 40) Usage("--random-openings takes at most 40 plies, not " + std::to_string(plies));
  const int count = a.options.count("games") ? PositiveInt(a, "games", 2) / 2
                                             : static_cast<int>(BuiltInOpenings().size());
  uint64_t seed = 1;
  if (a.options.count("seed")) {
    const std::string& text = a.options.at("seed");
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
    if (error != std::errc() || end != text.data() + text.size()) {
      Usage("--seed needs a whole number, not \"" + text + "\"");
    }
  }
  std::vector<Line> lines = RandomOpenings(plies, count, seed);
  if (lines.empty()) Fail("no opening of " + std::to_string(plies) + " plies leaves a game");
  return lines;
}

// "--sprt ELO0 ELO1 [ALPHA BETA]" takes two or four values: taken out of
// `args` before the usual parsing, which knows one value an option.
std::optional<SprtSettings> TakeSprt(std::vector<std::string>& args) {
  const auto found = std::find(args.begin(), args.end(), "--sprt");
  if (found == args.end()) return std::nullopt;
  std::vector<double> values;
  auto next = found + 1;
  while (next != args.end() && values.size() < 4) {
    double value = 0;
    const auto [end, error] = std::from_chars(next->data(), next->data() + next->size(), value);
    if (error != std::errc() || end != next->data() + next->size()) break;
    values.push_back(value);
    ++next;
  }
  if (values.size() != 2 && values.size() != 4) {
    Usage("--sprt needs ELO0 ELO1 and optionally ALPHA BETA");
  }
  SprtSettings sprt;
  sprt.elo0 = values[0];
  sprt.elo1 = values[1];
  if (values.size() == 4) {
    sprt.alpha = values[2];
    sprt.beta = values[3];
  }
  if (!(sprt.elo0 < sprt.elo1)) Usage("--sprt needs ELO0 below ELO1");
  if (!(sprt.alpha > 0 && sprt.alpha < 0.5 && sprt.beta > 0 && sprt.beta < 0.5)) {
    Usage("--sprt needs ALPHA and BETA between 0 and 0.5");
  }
  args.erase(found, next);
  return sprt;
}

// By default every opening is played once with each colour.
RoundRobinOptions GameOptions(const Arguments& a) {
  RoundRobinOptions options;
  options.games_per_pairing = PositiveInt(a, "games", 1);
  if (a.options.count("games") && options.games_per_pairing % 2 != 0) {
    Usage("--games must be even: each opening is played with both colours");
  }
  const unsigned cores = std::thread::hardware_concurrency();
  options.pool.jobs = PositiveInt(a, "jobs", cores ? static_cast<int>(cores) : 1);
  options.pool.time_limit = TimeLimit(a);
  // The reports need only each game's result; the moves are in the record files.
  options.pool.keep_moves = false;
  if (a.options.count("openings") && a.options.count("random-openings")) {
    Usage("--openings and --random-openings exclude each other");
  }
  if (a.options.count("seed") && !a.options.count("random-openings")) {
    Usage("--seed goes with --random-openings");
  }
  if (a.options.count("random-openings")) {
    options.openings = RandomOpeningsOption(a);
  } else if (a.options.count("openings")) {
    std::string error;
    std::optional<std::vector<Line>> openings = LoadOpenings(a.options.at("openings"), &error);
    if (!openings) Fail(error);
    options.openings = *openings;
  } else {
    options.openings = BuiltInLines();
  }
  if (!a.options.count("games")) {
    options.games_per_pairing = 2 * static_cast<int>(options.openings.size());
  }
  if (a.options.count("records")) options.records_dir = a.options.at("records");
  return options;
}

// Caps the jobs at what can run for `games` games and says how many:
// "2 jobs", "2 jobs (--jobs 1000: no more jobs than games)".
std::string SetJobs(const Arguments& a, size_t games, RoundRobinOptions& options) {
  const JobCount count = LimitJobs(options.pool.jobs, games, std::thread::hardware_concurrency());
  options.pool.jobs = count.jobs;
  std::string text = CountOf(static_cast<size_t>(count.jobs), "job");
  if (!count.capped.empty() && a.options.count("jobs")) {
    text += " (--jobs " + a.options.at("jobs") + ": " + count.capped + ")";
  }
  return text;
}

// Loads every player once before the games start, so that a missing or
// broken plug-in is reported at once and the names can be shown.
std::vector<std::string> CheckPlayers(const std::vector<PlayerEntry>& players) {
  std::vector<std::string> descriptions;
  for (const PlayerEntry& player : players) {
    std::string error;
    const std::unique_ptr<Player> opened = OpenPlayer(player.player_arg, {}, &error);
    if (!opened) Fail(error);
    descriptions.push_back(opened->Description());
  }
  return descriptions;
}

std::string Duration(double seconds) {
  char text[32];
  const int whole = static_cast<int>(seconds);
  if (whole >= 60) {
    std::snprintf(text, sizeof text, "%dm %02ds", whole / 60, whole % 60);
  } else {
    std::snprintf(text, sizeof text, "%.1fs", seconds);
  }
  return text;
}

// The records folder made ready before the first game (none played when
// it cannot be used).
void PrepareRecords(const RoundRobinOptions& options) {
  std::string error;
  if (!options.records_dir.empty() && !PrepareRecordFolder(options.records_dir, &error)) {
    Fail(error);
  }
}

// Counts only the games whose files were written.
void ReportRecords(const Standings& standings, const RoundRobinOptions& options, std::ostream& out,
                   std::ostream& err) {
  if (options.records_dir.empty()) return;
  out << "records: " << options.records_dir << " (" << CountOf(standings.games_recorded, "game")
      << ", .ggf and .txt)\n";
  out.flush();
  for (const std::string& error : standings.record_errors) err << "reversi: " << error << "\n";
}

// Why the games ended before the `scheduled` ones were played, if they did,
// and the exit status: 130 after Ctrl-C, 1 when a game could not be played or
// recorded, otherwise 0.
int ReportEnd(const Standings& standings, size_t scheduled, std::ostream& out, std::ostream& err) {
  const std::string unplayed = FormatUnplayed(standings);
  if (!unplayed.empty()) out << "not played:\n" << unplayed;
  const std::string played =
      CountOf(GamesPlayed(standings), "game") + " of " + std::to_string(scheduled) + " played";
  if (standings.interrupted) {
    out << "interrupted: " << played << ", the games in flight abandoned\n";
    return kInterruptedStatus;
  }
  if (!standings.stopped.empty()) {
    out.flush();
    err << "reversi: stopped after " << played << ": " << standings.stopped << "\n";
    return 1;
  }
  return standings.record_errors.empty() ? 0 : 1;
}

int Match(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
  const std::optional<SprtSettings> sprt = TakeSprt(args);
  const Arguments a = Parse(args, 1);
  ExpectPositional(a, 2, "match A B [--games N] [--jobs N] [--openings FILE] [--records DIR]");
  RoundRobinOptions options = GameOptions(a);
  options.sprt = sprt;
  const std::vector<PlayerEntry> players =
      PlayersFromPaths({PlayerArg(a.positional[0], a), PlayerArg(a.positional[1], a)});
  const std::vector<std::string> descriptions = CheckPlayers(players);
  PrepareRecords(options);
  const std::string jobs = SetJobs(a, static_cast<size_t>(options.games_per_pairing), options);
  out << "match: " << players[0].label << " (" << descriptions[0] << ") vs " << players[1].label
      << " (" << descriptions[1] << "), " << options.games_per_pairing << " games, " << jobs
      << "\n";
  out.flush();
  Progress progress(err, &err == &std::cerr && isatty(STDERR_FILENO));
  const InterruptCatcher catcher;
  options.pool.interrupted = &InterruptCatcher::Caught;
  const Standings standings = RunRoundRobin(players, options, &progress);
  const Score& score = standings.pairs[0][1];
  char percent[32];
  std::snprintf(percent, sizeof percent, "%.1f%%",
                score.games() ? 100.0 * score.points() / score.games() : 0.0);
  out << players[0].label << " vs " << players[1].label << ": +" << score.wins << " ="
      << score.draws << " -" << score.losses << " (" << percent << " for " << players[0].label
      << ")\n";
  out << "discs: " << players[0].label << " " << score.discs_for << ", " << players[1].label << " "
      << score.discs_against << "\n";
  out << "Elo difference: " << FormatElo(EstimateElo(score.wins, score.draws, score.losses))
      << "\n";
  out << FormatPairingReport(ReportPairing(standings.games, players[0].label), players[0].label);
  if (standings.sprt) out << DescribeSprt(*sprt, *standings.sprt) << "\n";
  const std::string forfeits = FormatForfeits(standings);
  if (!forfeits.empty()) out << "forfeits:\n" << forfeits;
  ReportRecords(standings, options, out, err);
  out << "time: " << Duration(standings.seconds) << "\n";
  return ReportEnd(standings, static_cast<size_t>(options.games_per_pairing), out, err);
}

// Every pairing's report, the first-named engine's side.
std::string PairingReports(const Standings& standings) {
  std::string text;
  const std::vector<PlayerEntry>& players = standings.players;
  for (size_t i = 0; i < players.size(); ++i) {
    for (size_t j = i + 1; j < players.size(); ++j) {
      std::vector<GameRecord> games;
      for (const GameRecord& game : standings.games) {
        const bool ij = game.black == players[i].label && game.white == players[j].label;
        const bool ji = game.black == players[j].label && game.white == players[i].label;
        if (ij || ji) games.push_back(game);
      }
      const PairingReport report = ReportPairing(games, players[i].label);
      text += "\n" + players[i].label + " vs " + players[j].label + ": " +
              std::to_string(report.score.wins) + "-" + std::to_string(report.score.draws) + "-" +
              std::to_string(report.score.losses) + ", Elo " + FormatElo(report.elo) + "\n";
      text += FormatPairingReport(report, players[i].label);
    }
  }
  return text;
}

int Tournament(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const Arguments a = Parse(args, 1);
  RoundRobinOptions options = GameOptions(a);
  std::vector<std::string> paths;
  for (const std::string& name : a.positional) paths.push_back(PlayerArg(name, a));
  if (paths.empty()) {
    const std::string dir = DescribeFolders(PluginFolders());
    paths = AllPlugins();
    if (paths.empty()) Fail("no plug-ins in " + dir);
    if (paths.size() == 1) {
      out << "only one plug-in in " << dir << ": it plays itself\n";
      paths.push_back(paths[0]);
    }
  }
  if (paths.size() < 2) Usage("a tournament needs at least two plug-ins");
  const std::vector<PlayerEntry> players = PlayersFromPaths(paths);
  const std::vector<std::string> descriptions = CheckPlayers(players);
  PrepareRecords(options);
  const size_t pairings = players.size() * (players.size() - 1) / 2;
  const size_t games = pairings * static_cast<size_t>(options.games_per_pairing);
  const std::string jobs = SetJobs(a, games, options);
  out << "tournament: " << players.size() << " engines, " << options.games_per_pairing
      << " games a pairing, " << games << " games, " << jobs << "\n";
  for (size_t i = 0; i < players.size(); ++i) {
    out << "  " << players[i].label << " = " << descriptions[i] << "\n";
  }
  out.flush();
  Progress progress(err, &err == &std::cerr && isatty(STDERR_FILENO));
  const InterruptCatcher catcher;
  options.pool.interrupted = &InterruptCatcher::Caught;
  const Standings standings = RunRoundRobin(players, options, &progress);
  out << "\n" << FormatCrosstable(standings);
  out << "(each cell: points of the row's engine against the column's, out of "
      << options.games_per_pairing << ")\n";
  out << PairingReports(standings);
  const std::string forfeits = FormatForfeits(standings);
  if (!forfeits.empty()) out << "forfeits:\n" << forfeits;
  ReportRecords(standings, options, out, err);
  out << "time: " << Duration(standings.seconds) << "\n";
  return ReportEnd(standings, games, out, err);
}

int Info(const std::vector<std::string>& args, std::ostream& out) {
  const Arguments a = Parse(args, 1);
  ExpectPositional(a, 1, "info PLUGIN");
  const std::string path = PluginPath(a.positional[0]);
  const std::optional<EmbeddedVersion> stamp = ReadEmbeddedVersion(path);
  const std::string build = stamp && stamp->text ? *stamp->text : "not recorded";
  if (stamp && stamp->format == BinaryFormat::kPe) {
    // A Windows DLL cannot be loaded here; its version resource can be read.
    out << "file:      " << path << "\n";
    out << "build:     " << build << "\n";
    out << "interface: Windows DLL (for a Windows host, or under wine)\n";
    return 0;
  }
  const std::unique_ptr<Plugin> engine = LoadEngine(path, {});
  const PluginInfo& info = engine->info();
  out << "file:      " << info.path << "\n";
  out << "name:      " << info.name << "\n";
  out << "interface: " << info.InterfaceName() << "\n";
  out << "version:   " << (info.version ? std::to_string(*info.version) : "none") << "\n";
  out << "build:     " << build << "\n";
  out << "exports:  ";
  for (const std::string& name : info.ExportNames()) out << " " << name;
  out << "\n";
  return 0;
}

// Whether the plug-in's dialogs have a terminal to talk to: the one they
// open, /dev/tty or the device REVERSI_TERMINAL names ("none": no terminal).
bool HasTerminal() {
  const char* device = std::getenv("REVERSI_TERMINAL");
  if (device && std::string(device) == "none") return false;
  const int fd = open(device && *device ? device : "/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  close(fd);
  return true;
}

int Dialog(const std::vector<std::string>& args, std::ostream& out) {
  const bool setup = args[0] == "setup";
  const Arguments a = Parse(args, 1);
  ExpectPositional(a, 1, setup ? "setup PLUGIN" : "about PLUGIN");
  Plugin::Options options;
  options.keep_terminal = true;  // the plug-in's dialogs talk to the terminal
  const std::unique_ptr<Plugin> engine = LoadEngine(a.positional[0], options);
  const PluginInfo& info = engine->info();
  if (!setup) out << info.Describe() << "\n";
  out.flush();
  const ExportBit needed = setup ? kZugSetup : kZugAbout;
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
  const std::optional<int64_t> result = setup ? engine->Setup(&error) : engine->About(&error);
  if (!result) Fail(info.FileName() + " " + error);
  if (setup) {
    if (*result == 0 && !HasTerminal()) {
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
  options.time_limit = TimeLimit(a);
  const std::string path = PluginPath(a.positional[0]);
  EngineSlot engine(
      [path, options](std::string* error) { return OpenPlayer(path, options, error); });
  std::string error;
  if (!engine.Open(&error)) Fail(error);
  // A GUI that is gone shows up as a failed write, which ends the session.
  signal(SIGPIPE, SIG_IGN);
  return nboard ? RunNboard(engine, in, out) : RunGtp(engine, in, out);
}

// `perft DEPTH [--hash] [--hash-mb N]`: the count on standard output, the
// time and the rate on standard error (so scripts can read the count alone).
int Perft(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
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
  int depth = 0;
  const std::string& text = a.positional[0];
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), depth);
  if (error != std::errc() || end != text.data() + text.size() || depth < 1 || depth > 20) {
    Usage("perft DEPTH needs a depth from 1 to 20, not \"" + text + "\"");
  }
  size_t table_bytes = game::DefaultPerftTableBytes(depth);
  if (a.options.count("hash-mb")) {
    hashed = true;
    table_bytes = static_cast<size_t>(PositiveInt(a, "hash-mb", 1)) << 20;
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long page_size = sysconf(_SC_PAGESIZE);
    if (pages > 0 && page_size > 0 && table_bytes / page_size > static_cast<size_t>(pages)) {
      Usage("--hash-mb " + a.options.at("hash-mb") + " is more than this machine's memory");
    }
  }
  const PerftTimer timer;
  uint64_t leaves = 0;
  try {
    leaves = hashed ? game::HashedPerft(game::StartPosition(), depth, table_bytes)
                    : game::Perft(game::StartPosition(), depth);
  } catch (const std::bad_alloc&) {
    Fail("no room for a table of " + std::to_string(table_bytes >> 20) + " MiB");
  }
  out << leaves << "\n";
  out.flush();
  err << timer.Report(leaves,
                      hashed ? "hashed walk, " + std::to_string(table_bytes >> 20) + " MiB table"
                             : "plain walk")
      << "\n";
  return 0;
}

// The web page: the build's plug-ins and any named here, nothing else.
int Serve(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const Arguments a = Parse(args, 1);
  web::ServeOptions options;
  if (a.options.count("port")) {
    const std::string& text = a.options.at("port");
    int port = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    if (error != std::errc() || end != text.data() + text.size() || port < 0 || port > 65535) {
      Usage("--port needs a port number from 0 (any free one) to 65535, not \"" + text + "\"");
    }
    options.port = port;
  }
  const unsigned cores = std::thread::hardware_concurrency();
  options.jobs = PositiveInt(a, "jobs", cores ? static_cast<int>(cores) : 1);
  options.time_limit = TimeLimit(a);
  if (a.options.count("listen")) options.listen = a.options.at("listen");
  std::vector<std::string> paths = AllPlugins();
  for (const std::string& name : a.positional) {
    const std::string path = PluginPath(name);
    if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(path);
  }
  if (paths.empty()) Fail("no plug-ins in " + DescribeFolders(PluginFolders()) + " and none named");
  return web::Serve(paths, options, out, err);
}

// `bench [ENGINE...]`: the bench positions through each engine's worker.
int Bench(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const Arguments a = Parse(args, 1);
  std::vector<std::string> player_args = a.positional;
  if (player_args.empty()) {
    player_args = AllPlugins();
    if (player_args.empty()) Fail("no plug-ins in " + DescribeFolders(PluginFolders()));
  }
  out << "bench: " << BenchPositions().size()
      << " positions per engine (52 to 10 empty squares), one worker per engine\n";
  out << "engine          answers   time (s)   nodes   nodes/s   signature\n";
  bool failed = false;
  for (const std::string& player_arg : player_args) {
    std::string error;
    const std::optional<EngineBench> bench = RunEngineBench(player_arg, &error);
    if (!bench) Fail(error);
    char row[160];
    const std::string nodes = bench->nodes ? std::to_string(*bench->nodes) : "-";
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

// `reversi COMMAND --help` (or -h) anywhere among the arguments.
bool AsksForHelp(const std::vector<std::string>& args) {
  return std::any_of(args.begin() + 1, args.end(),
                     [](const std::string& arg) { return arg == "--help" || arg == "-h"; });
}

int Help(const std::vector<std::string>& args, std::ostream& out) {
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
  const CommandHelp* help = nullptr;  // of the command, for the hint after a usage error
  try {
    const GlobalOptions global = SplitGlobalOptions(all_args);
    if (!global.error.empty()) Usage(global.error);
    SetExtraPluginFolders(global.plugin_folders);
    const std::vector<std::string>& args = global.rest;
    if (args.empty()) Usage("no command");
    const std::string& command = args[0];
    help = FindCommandHelp(command);
    if (help && AsksForHelp(args)) {
      out << CommandUsage(*help);
      return 0;
    }
    if (command == "help" || command == "--help" || command == "-h") return Help(args, out);
    if (command == "--version") {
      out << VersionText() << "\n";
      return 0;
    }
    if (command == "think") return Think(args, out);
    if (command == "play") return Play(args, in, out);
    if (command == "match") return Match(args, out, err);
    if (command == "tournament") return Tournament(args, out, err);
    if (command == "info") return Info(args, out);
    if (command == "setup" || command == "about") return Dialog(args, out);
    if (command == "nboard" || command == "gtp") return Protocol(args, in, out);
    if (command == "serve") return Serve(args, out, err);
    if (command == "perft") return Perft(args, out, err);
    if (command == "bench") return Bench(args, out, err);
    Usage("unknown command \"" + command + "\"");
  } catch (const CommandError& e) {
    out.flush();
    err << "reversi: " << e.what();
    if (e.status == 2) {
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
