#pragma once
// Whatever follows a match as it is played (the terminal's progress line,
// the web page's Watch, the records writer) hears of it through one
// interface.  The runner calls every observer in its own thread, one call at
// a time, in the order the games report.
#include <cstddef>
#include <string>

#include "game/game_board.h"
#include "host/player/game_record.h"

namespace host {

struct Standings;

class MatchObserver {
 public:
  virtual ~MatchObserver() = default;

  // Moves are sent by the games' processes only when some observer wants them.
  virtual bool WantsMoves() const { return false; }

  // Game `game` (an index into standings.tasks) has been handed to a process.
  virtual void GameStarted(const Standings& /*standings*/, size_t /*game*/) {}
  // A move of game `game` as it is played, and the position after it.
  virtual void Moved(size_t /*game*/, const MoveRecord& /*move*/, const game::Position& /*after*/) {
  }
  // Game `game` is over, or was not played (its record's `unplayed` says
  // why): `standings` count it, `scored` games are scored so far.
  virtual void GameEnded(const Standings& /*standings*/, size_t /*scored*/, size_t /*game*/,
                         const GameRecord& /*record*/) {}
  // Why the match should start no further game (a record that could not be
  // written); empty to go on.  Asked after every game.
  virtual std::string StopReason() const { return {}; }
  // The match is over: `standings` are final, `games` filled.
  virtual void Finished(const Standings& /*standings*/) {}
};

}  // namespace host
