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
  WatchRun(std::string id, const std::vector<RosterEngine>& engines,
           const RoundRobinOptions& options);
  ~WatchRun();  // waits for the games to end
  WatchRun(const WatchRun&) = delete;
  WatchRun& operator=(const WatchRun&) = delete;

  void Start();

  const std::string& id() const { return id_; }
  bool finished() const;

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
  Json StandingsLocked() const;

  const std::string id_;
  const std::vector<RosterEngine> engines_;
  RoundRobinOptions options_;

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  Standings standings_;                 // pairs fill in as games end
  std::vector<game::Position> boards_;  // each game's latest position
  std::vector<Json> last_moves_;        // each game's latest move, null before its first
  std::vector<int> state_;              // 0 waiting, 1 playing, 2 over
  size_t done_ = 0;
  bool finished_ = false;
  std::string failure_;  // the pool could not play the games
  std::deque<WatchEvent> events_;
  uint64_t last_event_ = 0;
  std::chrono::steady_clock::time_point started_;
  std::thread thread_;
};

}  // namespace host::web
