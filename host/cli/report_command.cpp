/*
 * Merges the games played in several records folders into one set of standings and prints the
 * result. Each folder's schedule must match the first one's, and its games are read against its
 * own shard of that schedule. MergeStandings then works on the gathered games, and the exit status
 * is chosen from the outcome.
 */
#include "host/cli/report_command.h"

#include <map>

#include "host/cli/arguments.h"
#include "host/match/jobs.h"
#include "host/match/merged_standings.h"
#include "host/match/played_games.h"
#include "host/match/schedule_file.h"
#include "host/report/forfeits.h"
#include "host/report/match_report.h"

namespace host {

namespace {

// "missing: 2 games: game 5 (Kite-Otter), game 6 (Otter-Kite)"; empty when none.
std::string MissingGames(const Standings& standings) {
  std::string names;
  size_t count = 0;
  for (size_t i = 0; i < standings.games.size(); ++i) {
    if (standings.games[i].unplayed != kMissing) continue;
    // The count is still 0 for the first name, so only later ones get a comma before them. Tasks
    // and games run in parallel, index by index.
    names += (count++ ? ", " : "") + GameName(standings.tasks[i].number, standings.games[i]);
  }
  return count ? "missing: " + CountOf(count, "game") + ": " + names + "\n" : "";
}

// "match Kite vs Otter", "tournament Kite, Otter, Ember", "gauntlet Kite
// against Otter, Ember".
std::string Describe(const MatchSchedule& schedule) {
  const std::vector<PlayerSpec>& p = schedule.players;
  if (schedule.kind == "match" && p.size() == 2) return "match " + p[0].label + " vs " + p[1].label;
  const bool gauntlet = schedule.options.gauntlet;
  std::string text = gauntlet ? "gauntlet " + p[0].label + " against" : "tournament";
  // A gauntlet has already named player 0, so its list starts at 1. The first name listed follows
  // a space, the others a comma.
  for (size_t i = gauntlet ? 1 : 0; i < p.size(); ++i) {
    text += (i == (gauntlet ? 1 : 0) ? " " : ", ") + p[i].label;
  }
  return text;
}

}  // namespace

int Report(const std::vector<std::string>& args, std::ostream& out, std::ostream& /*err*/) {
  const Arguments a = Parse(args, 1);
  if (a.positional.empty()) Usage("report needs the records folders: reversi report DIR...");
  std::optional<MatchSchedule> schedule;
  std::map<size_t, GameRecord> played;
  for (const std::string& dir : a.positional) {
    std::string error;
    const std::optional<MatchSchedule> here = ReadScheduleFile(dir, &error);
    if (!here) {
      // An empty error means the folder has no schedule file; otherwise the error says what was
      // wrong with it.
      Fail(error.empty() ? "records folder " + dir + ": holds no " + kScheduleFile : error);
    }
    if (!schedule) {
      schedule = here;
    } else if (const std::string diff = ScheduleDifference(*here, *schedule); !diff.empty()) {
      Fail("records folder " + dir + " holds another schedule than " + a.positional[0] + ": " +
           diff);
    }
    RoundRobinOptions whole = here->options;
    // The round robin is laid out with the shard reset, and ShardOf then takes this folder's share
    // from it.
    whole.shard = Shard{};
    std::map<size_t, GameRecord> games;
    if (!ReadPlayedGames(dir,
                         ShardOf(ScheduleRoundRobin(here->players, whole), here->options.shard),
                         false, &games, &error)) {
      Fail(error);
    }
    played.insert(games.begin(), games.end());  // a game in two folders: the first one's
  }
  const std::vector<PlayerSpec>& players = schedule->players;
  const Standings standings = MergeStandings(players, schedule->options, played);
  const size_t total = standings.tasks.size();
  out << "report: " << Describe(*schedule) << ", " << CountOf(a.positional.size(), "folder") << ", "
      << played.size() << " of " << total << " games\n";
  if (schedule->kind == "match" && players.size() == 2) {
    out << FormatMatchResult(standings, schedule->options.sprt);
  } else {
    out << FormatTournamentResult(standings, schedule->options.games_per_pairing);
  }
  out << MissingGames(standings);
  // The test's decision comes before the missing games: a decided test returns its own status even
  // when games are unplayed. Without a decision, 0 means that every game was found.
  if (standings.sprt && standings.sprt->decision == SprtDecision::kAcceptH0) return kReportH0Status;
  if (standings.sprt && standings.sprt->decision == SprtDecision::kAcceptH1) return kReportH1Status;
  return played.size() < total ? kReportMissingStatus : 0;
}

}  // namespace host
