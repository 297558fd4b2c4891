#pragma once
// The line of progress a match or tournament shows while its games run.
#include <ostream>
#include <string>

#include "host/match/match_observer.h"
#include "host/match/round_robin.h"

namespace host {

// "[ 3/20] Kite +2 =0 -1 Otter; last Otter-Kite 40-24": after `scored`
// games, the running score of a two-player match (none for more players),
// and the game just ended, "(forfeit)" after a forfeit.
std::string FormatProgressLine(const Standings& standings, size_t scored, const GameTask& task,
                               const GameRecord& record);

// Shows one line of progress: rewritten in place on a terminal; otherwise
// (a log) a line for about every twentieth of the work and one at the end.
class Progress : public MatchObserver {
 public:
  Progress(std::ostream& out, bool terminal) : out_(out), terminal_(terminal) {}

  // Shows FormatProgressLine of each game scored.
  void GameEnded(const Standings& standings, size_t scored, size_t index,
                 const GameRecord& record) override;
  void Update(const std::string& line, size_t done, size_t total);
  void Finish();  // ends the line on a terminal

 private:
  std::ostream& out_;
  bool terminal_;
  size_t shown_ = 0;
};

}  // namespace host
