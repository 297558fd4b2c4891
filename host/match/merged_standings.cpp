/*
 * Rebuilds a match's standings by walking its full schedule and looking each game up by number
 * among those played. A found game feeds the SPRT and then the scores; one not found gets a
 * placeholder record, so `games` stays parallel to `tasks`.
 */
#include "host/match/merged_standings.h"

#include "host/match/sprt_watch.h"

namespace host {

Standings MergeStandings(const std::vector<PlayerSpec>& players, RoundRobinOptions options,
                         const std::map<size_t, GameRecord>& played) {
  // Reset before the schedule is drawn up, which would otherwise list one part's games.
  options.shard = Shard{};
  Standings standings;
  standings.players = players;
  standings.gauntlet = options.gauntlet;
  standings.pairs.assign(players.size(), std::vector<Score>(players.size()));
  standings.tasks = ScheduleRoundRobin(players, options);
  // Two games make a pair, rounded up: 7 tasks count as 4 pairs.
  SprtWatch sprt(options.sprt, players, (standings.tasks.size() + 1) / 2);
  for (const GameTask& task : standings.tasks) {
    const auto found = played.find(task.number);
    GameRecord record;
    if (found == played.end()) {
      record.black = task.black.label;
      record.white = task.white.label;
      record.unplayed = kMissing;
    } else {
      record = found->second;
      sprt.GameOver(task.number, record);
      ScoreGame(task, record, &standings);
    }
    standings.games.push_back(std::move(record));
  }
  standings.games_recorded = played.size();
  standings.sprt = sprt.state();
  return standings;
}

}  // namespace host
