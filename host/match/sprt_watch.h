#pragma once
// Feeds the SPRT of a two-player match with each colour-swapped pair as its
// second game ends (a pair's games are numbers 2k and 2k+1 of the schedule)
// and holds the state from the moment it decided: the runner asks it
// whether to go on, the merged report of a sharded match reads it.
#include <optional>
#include <string>
#include <vector>

#include "host/match/game_pool.h"
#include "host/match/sprt.h"

namespace host {

class SprtWatch {
 public:
  // `settings` apply to two players only; `pairs` is the schedule's count.
  SprtWatch(const std::optional<SprtSettings>& settings, const std::vector<PlayerSpec>& players,
            size_t pairs);

  // Game `number` of the schedule has ended.
  void GameOver(size_t number, const GameRecord& record);
  bool decided() const { return state_ && state_->decision != SprtDecision::kContinue; }
  std::optional<SprtState> state() const;

 private:
  struct Pending {
    int games = 0;
    double points = 0.0;
  };
  std::optional<SprtSettings> settings_;
  std::string first_;
  std::vector<Pending> pending_;
  Pentanomial pentanomial_;
  std::optional<SprtState> state_;
};

}  // namespace host
