#pragma once
// A match or round robin started from the page, played in the background by
// the game pool.  Everything that happens becomes an event (a move, a game's
// end, the end of the run); the page follows them as server-sent events and
// can start from a snapshot at any time.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/match/round_robin.h"
#include "host/web/engine_roster.h"
#include "host/web/position_json.h"

namespace host::web {

struct WatchEvent {
  uint64_t number = 0;  // 1, 2, ... in the order they happened
  std::string type;     // "move", "game", "done"
  std::string data;     // JSON text
};

class WatchRun {
 public:
  // `pace`: the least time each move is shown before the next (0: as fast
  // as the engines play).
  WatchRun(std::string id, const std::vector<RosterEngine>& engines,
           const RoundRobinOptions& options, std::chrono::milliseconds pace = {});
  ~WatchRun();  // waits for the games to end
  WatchRun(const WatchRun&) = delete;
  WatchRun& operator=(const WatchRun&) = delete;

  void Start();

  const std::string& id() const { return id_; }
  bool finished() const;

  // Ends the match: the games running are abandoned, those played kept.
  void Stop();

  // Game `game` (an index into the games) as a GGF record; nullopt while it
  // is not over or when it was not played.
  std::optional<std::string> GameGgf(size_t game) const;

  // The whole state now, and the number of the last event it includes.
  Json Snapshot(uint64_t* last_event) const;

  // The events after `after`, waiting up to `wait` for one to come.  False
  // when `after` is older than the events kept (start again from a
  // snapshot).  `stop` ends the wait early.
  bool EventsAfter(uint64_t after, std::chrono::milliseconds wait, const std::atomic<bool>& stop,
                   std::vector<WatchEvent>* events) const;
  // Wakes every waiting reader (the server is shutting down).
  void WakeReaders() const;

 private:
  void Run();
  void Push(const std::string& type, const Json& data);  // mutex_ held
  void Pace();  // waits `pace_` after a move, or until Stop()
  Json StandingsLocked() const;
  Json GamesLocked() const;
  // The value of a move's position that its player reported, for black.
  Json MoverValue(size_t game, const MoveRecord& move) const;

  const std::string id_;
  const std::vector<RosterEngine> engines_;
  RoundRobinOptions options_;
  const std::chrono::milliseconds pace_;
  std::atomic<bool> stop_requested_{false};

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  Standings standings_;                 // pairs fill in as games end
  std::vector<game::Position> boards_;  // each game's latest position
  std::vector<Json> last_moves_;        // each game's latest move, null before its first
  // Each game's values so far, for black: the i-th is the value its mover
  // gave (its score, Ember's remark) of the position after i moves; null
  // for an opening move or a player without values.
  std::vector<Json> values_;
  std::vector<int> state_;         // 0 waiting, 1 playing, 2 over, 3 abandoned by Stop
  std::vector<Json> elo_history_;  // two engines: the first's Elo after each game
  size_t done_ = 0;
  bool finished_ = false;
  bool stopped_ = false;
  std::string failure_;  // the pool could not play the games
  std::deque<WatchEvent> events_;
  uint64_t last_event_ = 0;
  std::chrono::steady_clock::time_point started_;
  std::thread thread_;
};

}  // namespace host::web
