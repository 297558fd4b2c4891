#include "host/cli/match_commands.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <thread>

#include "host/cli/arguments.h"
#include "host/cli/player_args.h"
#include "host/lineup/player_kinds.h"
#include "host/match/interrupt.h"
#include "host/match/jobs.h"
#include "host/match/openings.h"
#include "host/match/played_games.h"
#include "host/match/records.h"
#include "host/match/round_robin.h"
#include "host/match/schedule_file.h"
#include "host/plugins/plugin_files.h"
#include "host/plugins/plugin_player.h"
#include "host/report/forfeits.h"
#include "host/report/match_report.h"
#include "host/report/progress.h"
#include "host/system/console.h"
#include "host/system/path_text.h"

namespace host {

namespace {

// --random-openings PLIES [--seed N]: as many openings as --games asks
// for (by default as many as the built-in set).
std::vector<Line> RandomOpeningsOption(const Arguments& a) {
  const int plies = PositiveInt(a, "random-openings", 8);
  if (plies > 40) Usage("--random-openings takes at most 40 plies, not " + std::to_string(plies));
  const int count = a.options.count("games") ? PositiveInt(a, "games", 2, kMaxGames) / 2
                                             : static_cast<int>(BuiltInOpenings().size());
  uint64_t seed = 1;
  if (a.options.count("seed")) {
    const std::optional<uint64_t> read_seed = ReadNumber<uint64_t>(a.options.at("seed"));
    if (!read_seed) Usage("--seed needs a whole number, not \"" + a.options.at("seed") + "\"");
    seed = *read_seed;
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
  // Stops at the first argument that is not a number or after four values: "--sprt 0 5 A B" reads
  // 0 and 5 and leaves A and B as players. One or three values are wrong usage.
  while (next != args.end() && values.size() < 4) {
    const std::optional<double> value = ReadNumber<double>(*next);
    if (!value) break;
    values.push_back(*value);
    ++next;
  }
  if (values.size() != 2 && values.size() != 4) {
    Usage("--sprt needs ELO0 ELO1 and optionally ALPHA BETA");
  }
  SprtSettings sprt;
  sprt.elo0 = values[0];
  sprt.elo1 = values[1];
  // With two values, alpha and beta keep the defaults of SprtSettings, which still pass through
  // the range check below.
  if (values.size() == 4) {
    sprt.alpha = values[2];
    sprt.beta = values[3];
  }
  // Written as a negated "less than" so that a NaN is refused as well: every comparison with it is
  // false. The same holds for the alpha and beta test.
  if (!(sprt.elo0 < sprt.elo1)) Usage("--sprt needs ELO0 below ELO1");
  if (!(sprt.alpha > 0 && sprt.alpha < 0.5 && sprt.beta > 0 && sprt.beta < 0.5)) {
    Usage("--sprt needs ALPHA and BETA between 0 and 0.5");
  }
  // Comes last because erasing invalidates both iterators. Only the first --sprt is taken out; a
  // second one stays in the arguments for Parse.
  args.erase(found, next);
  return sprt;
}

// By default every opening is played once with each colour.
RoundRobinOptions GameOptions(const Arguments& a) {
  RoundRobinOptions options;
  options.games_per_pairing = PositiveInt(a, "games", 1, kMaxGames);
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
  if (a.options.count("shard")) {
    const std::optional<Shard> shard = ParseShard(a.options.at("shard"));
    if (!shard) Usage("--shard needs I/N, 1 <= I <= N, not \"" + a.options.at("shard") + "\"");
    options.shard = *shard;
  }
  if (options.records_dir.empty() && (a.options.count("resume") || !options.shard.whole())) {
    Usage(std::string(a.options.count("resume") ? "--resume" : "--shard") + " needs --records DIR");
  }
  return options;
}

// Caps the jobs at what can run for `games` games and says how many:
// "2 jobs", "2 jobs (--jobs 1000: no more jobs than games)".
std::string SetJobs(const Arguments& a, size_t games, RoundRobinOptions& options) {
  // The limit is written back into the options, so this has to run before the games do. The reason
  // for a lower number is shown only if --jobs was given; a default that gets capped is lowered
  // without remark.
  const JobCount count = LimitJobs(options.pool.jobs, games, std::thread::hardware_concurrency());
  options.pool.jobs = count.jobs;
  std::string text = CountOf(static_cast<size_t>(count.jobs), "job");
  if (!count.capped.empty() && a.options.count("jobs")) {
    text += " (--jobs " + a.options.at("jobs") + ": " + count.capped + ")";
  }
  return text;
}

// Loads every player once before the games start, so that a missing or
// broken plug-in, or one that cannot play the openings, is reported at once
// and the names can be shown.
std::vector<std::string> CheckPlayers(const std::vector<PlayerSpec>& players,
                                      const std::vector<Line>& openings) {
  const auto set_up = std::find_if(openings.begin(), openings.end(), [](const Line& line) {
    return line.start != game::StartPosition();
  });
  std::vector<std::string> descriptions;
  for (const PlayerSpec& player : players) {
    std::string error;
    const std::unique_ptr<Player> opened = OpenPlayer(player, {}, &error);
    if (!opened) Fail(error);
    if (set_up != openings.end() && !opened->TakesSetUpBoards()) {
      Fail(player.label + " cannot be given a set-up board (GTP games start from the starting " +
           "position), and opening " + std::to_string(set_up - openings.begin() + 1) +
           " is one: use openings that are lines from the start");
    }
    descriptions.push_back(opened->Description());
  }
  return descriptions;
}

// The records folder claimed before the heading, for the whole match (none
// played when it cannot be used or another match holds it).  A new match
// writes its schedule there; a resumed one (--resume) must find the same
// schedule, and reads back the games it holds into options.played.  True
// when the folder held the schedule already.
bool ClaimRecords(const Arguments& a, const std::string& kind,
                  const std::vector<PlayerSpec>& players, RoundRobinOptions& options) {
  if (options.records_dir.empty()) return false;
  const std::string& dir = options.records_dir;
  const bool resume = a.options.count("resume") > 0;
  std::string error;
  options.records_claim = RecordFolderClaim::Claim(dir, MatchName(Labels(players)), &error, resume);
  std::error_code code;
  if (!options.records_claim && !resume &&
      std::filesystem::exists(PathFromUtf8(dir) / kScheduleFile, code) &&
      !HeldByAMatchThatRuns(dir)) {
    error += " (or continue that match with --resume)";
  }
  if (!options.records_claim) Fail(error);
  const MatchSchedule here{kind, players, options};
  const std::optional<MatchSchedule> there = ReadScheduleFile(dir, &error);
  if (!there && !error.empty()) Fail(error);
  if (!there) {
    // Records of a match of an earlier version, or of none: nothing says
    // which games they are.
    std::error_code listing;
    for (std::filesystem::directory_iterator it(PathFromUtf8(dir), listing), end;
         resume && !listing && it != end; it.increment(listing)) {
      if (IsGameRecordName(Utf8OfPath(it->path().filename()))) {
        Fail("records folder " + dir + ": holds game records but no " + kScheduleFile +
             " to resume them by");
      }
    }
    if (!WriteScheduleFile(dir, here, &error)) Fail(error);
    return false;
  }
  if (!resume) {
    Fail("records folder " + dir + ": holds the schedule of a match (" + kScheduleFile +
         "): continue it with --resume, or name a new or empty folder");
  }
  if (const std::string diff = ScheduleDifference(here, *there); !diff.empty()) {
    Fail("records folder " + dir + " holds another schedule: " + diff);
  }
  if (there->options.shard != options.shard) {
    Fail("records folder " + dir + " holds part " + FormatShard(there->options.shard) +
         " of the schedule, not " + FormatShard(options.shard));
  }
  if (!ReadPlayedGames(dir, ShardOf(ScheduleRoundRobin(players, options), options.shard), true,
                       &options.played, &error)) {
    Fail(error);
  }
  return true;
}

// "shard 2/4: 6 of the 20 games" and "resumed: 4 games read back from DIR,
// 2 to play", where they apply.  A --resume that found no schedule (a first
// run, or a mistyped folder) says that it starts the match.
std::string FormatPlan(const Arguments& a, const std::vector<PlayerSpec>& players,
                       const RoundRobinOptions& options, bool resumed, size_t* to_play) {
  const std::vector<GameTask> schedule = ScheduleRoundRobin(players, options);
  const std::vector<GameTask> part = ShardOf(schedule, options.shard);
  *to_play = part.size() - options.played.size();
  std::string text;
  if (!options.shard.whole()) {
    text += "shard " + FormatShard(options.shard) + ": " + std::to_string(part.size()) +
            " of the " + std::to_string(schedule.size()) + " games\n";
  }
  if (a.options.count("resume") && !resumed) {
    text += "resumed: nothing, " + options.records_dir + " held no schedule: the match starts, " +
            std::to_string(*to_play) + " to play\n";
  } else if (a.options.count("resume")) {
    text += "resumed: " + CountOf(options.played.size(), "game") + " read back from " +
            options.records_dir + ", " + std::to_string(*to_play) + " to play\n";
  }
  return text;
}

// Counts only the games whose files were written.
void ReportRecords(const Standings& standings, const RoundRobinOptions& options, std::ostream& out,
                   std::ostream& err) {
  if (options.records_dir.empty()) return;
  out << "records: " << options.records_dir << " ("
      << CountOf(standings.games_recorded + options.played.size(), "game");
  if (!options.played.empty()) out << ", " << standings.games_recorded << " of them this run";
  out << ", .ggf and .txt)\n";
  out.flush();
  for (const std::string& error : standings.record_errors) err << "reversi: " << error << "\n";
}

// Why the games ended before the `scheduled` ones were played, if they did,
// and the exit status: 130 after Ctrl-C, 1 when a game could not be played or
// recorded, otherwise 0.
int ReportEnd(const Standings& standings, size_t scheduled, std::ostream& out, std::ostream& err) {
  // An interruption is tested first and so decides the status even if the games also stopped for
  // another reason. Record errors count last: a run with every game played still returns 1 if a
  // record could not be written.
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

// Plays the round robin with progress on a terminal and Ctrl-C caught, then
// prints its result, the records and the time; returns the exit status.
int PlayAndReport(const std::vector<PlayerSpec>& players, RoundRobinOptions& options,
                  std::ostream& out, std::ostream& err,
                  const std::function<std::string(const Standings&)>& format_result) {
  out.flush();
  Progress progress(err, &err == &std::cerr && IsTerminal(2));
  const InterruptCatcher catcher;
  options.pool.interrupted = &InterruptCatcher::Caught;
  const Standings standings = RunRoundRobin(players, options, {&progress});
  progress.Finish();
  out << format_result(standings);
  ReportRecords(standings, options, out, err);
  out << "time: " << FormatDuration(standings.seconds) << "\n";
  return ReportEnd(standings, ShardOf(ScheduleRoundRobin(players, options), options.shard).size(),
                   out, err);
}

}  // namespace

int Match(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
  const std::optional<SprtSettings> sprt = TakeSprt(args);
  const Arguments a = Parse(args, 1);
  ExpectPositional(a, 2, "match A B [--games N] [--jobs N] [--openings FILE] [--records DIR]");
  RoundRobinOptions options = GameOptions(a);
  options.sprt = sprt;
  const std::vector<PlayerSpec> players =
      LabelPlayers({PlayerArg(a.positional[0], a), PlayerArg(a.positional[1], a)});
  const std::vector<std::string> descriptions = CheckPlayers(players, options.openings);
  const bool resumed = ClaimRecords(a, "match", players, options);
  size_t to_play = 0;
  const std::string plan = FormatPlan(a, players, options, resumed, &to_play);
  const std::string jobs = SetJobs(a, to_play, options);
  out << FormatMatchHeading(players, descriptions, options.games_per_pairing, jobs) << plan;
  return PlayAndReport(players, options, out, err, [&](const Standings& standings) {
    return FormatMatchResult(standings, sprt);
  });
}

int Tournament(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const Arguments a = Parse(args, 1);
  RoundRobinOptions options = GameOptions(a);
  std::vector<PlayerSpec> named;
  for (const std::string& name : a.positional) named.push_back(PlayerArg(name, a));
  if (named.empty()) {
    const std::string dir = DescribeFolders(PluginFolders());
    for (const std::string& path : AllPlugins()) named.push_back(PluginSpec(path));
    if (named.empty()) Fail("no plug-ins in " + dir);
    if (named.size() == 1) {
      out << "only one plug-in in " << dir << ": it plays itself\n";
      named.push_back(named[0]);
    }
  }
  if (named.size() < 2) Usage("a tournament needs at least two plug-ins");
  const std::vector<PlayerSpec> players = LabelPlayers(named);
  options.gauntlet = a.options.count("gauntlet") > 0;
  const std::vector<std::string> descriptions = CheckPlayers(players, options.openings);
  const bool resumed = ClaimRecords(a, "tournament", players, options);
  const size_t games = ScheduleRoundRobin(players, options).size();
  size_t to_play = 0;
  const std::string plan = FormatPlan(a, players, options, resumed, &to_play);
  const std::string jobs = SetJobs(a, to_play, options);
  out << FormatTournamentHeading(players, descriptions, options.games_per_pairing, games, jobs,
                                 options.gauntlet)
      << plan;
  return PlayAndReport(players, options, out, err, [&](const Standings& standings) {
    return FormatTournamentResult(standings, options.games_per_pairing);
  });
}

}  // namespace host
