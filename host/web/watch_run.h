#pragma once
// A match or round robin started from the page, played in the background by
// the match runner.  Everything that happens becomes an event (a move, a game's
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

#include "host/match/match_observer.h"
#include "host/match/round_robin.h"
#include "host/web/board_pace.h"
#include "host/web/engine_roster.h"
#include "host/web/position_json.h"

namespace host::web {

struct WatchEvent {
  uint64_t number = 0;  // 1, 2, ... in the order they happened
  std::string type;     // "move", "game", "done"
  std::string data;     // JSON text
};

// The Watch is an observer of the match runner: the games are played by it
// (scheduling, scoring, the SPRT, the jobs cap are the runner's), as fast as
// the engines play; their moves and ends are shown at the pace asked, each
// board on its own clock (BoardPace), and the standings shown are those of
// the games shown.
class WatchRun : public MatchObserver {
 public:
  // `pace`: the least time each move of a board is shown before its next
  // (0: as fast as the engines play).
  WatchRun(std::string id, const std::vector<RosterEngine>& engines,
           const RoundRobinOptions& options, std::chrono::milliseconds pace = {});
  ~WatchRun() override;  // waits for the games to end
  WatchRun(const WatchRun&) = delete;
  WatchRun& operator=(const WatchRun&) = delete;

  void Start();

  const std::string& id() const { return id_; }
  bool finished() const;

  // Ends the match: the games running are abandoned, those played kept
  // (and shown at once).
  void Stop();

  // Game `game` (an index into the games) as a GGF record; nullopt while it
  // is not shown over or when it was not played.
  std::optional<std::string> GameGgf(size_t game) const;

  // The whole state shown now, and the number of the last event it includes.
  Json Snapshot(uint64_t* last_event) const;

  // The events after `after`, waiting up to `wait` for one to come.  False
  // when `after` is older than the events kept (start again from a
  // snapshot).  `stop` ends the wait early.
  bool EventsAfter(uint64_t after, std::chrono::milliseconds wait, const std::atomic<bool>& stop,
                   std::vector<WatchEvent>* events) const;
  // Wakes every waiting reader (the server is shutting down).
  void WakeReaders() const;

  // What the runner tells, in its thread: handed to the pace.
  bool WantsMoves() const override { return true; }
  void GameStarted(const Standings& standings, size_t game) override;
  void Moved(size_t game, const MoveRecord& move, const game::Position& after) override;
  void GameEnded(const Standings& standings, size_t scored, size_t game,
                 const GameRecord& record) override;
  void Finished(const Standings& standings) override;

 private:
  void Play();  // the runner's thread
  void Show();  // the display's thread: runs the pace until all is shown
  void Push(const std::string& type, const Json& data);  // mutex_ held
  void ShowMove(size_t game, const MoveRecord& move, const game::Position& after);
  void ShowEnd(size_t game, const GameRecord& record);
  Json StandingsLocked() const;
  Json GamesLocked() const;
  // The value of the position after a move, for black, when the mover is the
  // game's graph player (see GraphPlayer); null otherwise.
  Json MoverValue(size_t game, const MoveRecord& move) const;
  // The engine whose values game `game`'s graph draws: black's when it
  // gives values, else white's; nullptr when neither does.  A player
  // giving values of the same kind is drawn on the same line.
  const RosterEngine* GraphPlayer(size_t game) const;
  const RosterEngine* Engine(const std::string& label) const;

  const std::string id_;
  const std::vector<RosterEngine> engines_;
  RoundRobinOptions options_;
  const std::chrono::milliseconds pace_;
  const int boards_;  // the jobs, as the runner caps them
  std::atomic<bool> stop_requested_{false};

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  BoardPace pacer_;
  bool played_ = false;                       // the runner has returned
  Standings final_;                           // its standings then
  Standings standings_;                       // those of the games shown
  std::vector<game::Position> boards_shown_;  // each game's latest position shown
  std::vector<Json> last_moves_;              // each game's latest move, null before its first
  // Each game's values so far, for black: the i-th is the value its graph
  // player gave of the position after i moves; null for an opening move or
  // the other player's move.
  std::vector<Json> values_;
  std::vector<int> state_;         // 0 waiting, 1 playing, 2 over, 3 abandoned by Stop
  std::vector<Json> elo_history_;  // two engines: the first's Elo after each game
  size_t done_ = 0;
  bool finished_ = false;
  bool stopped_ = false;
  std::string failure_;  // the runner could not play the games
  std::deque<WatchEvent> events_;
  uint64_t last_event_ = 0;
  std::chrono::steady_clock::time_point started_;
  std::thread runner_;
  std::thread display_;
};

}  // namespace host::web
