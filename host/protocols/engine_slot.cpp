/*
 * Holds one player made by the factory and replaces it when it crashes or times out. Open keeps
 * copies of what the player says about itself, and Move asks it for a move with the search
 * callback called before and after.
 */
#include "host/protocols/engine_slot.h"

namespace host {

bool EngineSlot::Open(std::string* error) {
  player_ = factory_(error);
  if (!player_) return false;
  name_ = player_->Name();
  description_ = player_->Description();
  version_ = player_->Version();
  source_ = player_->Source();
  values_ = player_->Values();
  return true;
}

MoveAnswer EngineSlot::Move(const GameSoFar& game) {
  // No player is left when an earlier restart failed, so each further move tries the factory once
  // more.
  if (!player_) {
    std::string error;
    player_ = factory_(&error);
    if (!player_) {
      MoveAnswer answer;
      answer.failure = Failure::kCrashed;
      answer.reason = "cannot be started again: " + error;
      return answer;
    }
  }
  if (on_search_) on_search_(true);
  MoveAnswer answer = player_->Move(game);
  if (on_search_) on_search_(false);
  if (answer.failure == Failure::kCrashed || answer.failure == Failure::kTimedOut) {
    // The worker is dead (or killed); its player would fail every call now.
    player_.reset();
    std::string error;
    player_ = factory_(&error);
    if (player_) ++restarts_;
    // The failure stays in the answer: the new player serves the next move, and this one is not
    // asked again.
    answer.reason +=
        player_ ? "; restarted in a fresh worker" : "; cannot be started again: " + error;
  }
  return answer;
}

}  // namespace host
