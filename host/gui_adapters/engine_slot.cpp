/*
 * Keeps one player ready across requests. Open copies the player's texts and values, so they can
 * still be read while no player is held. Move and EachMove get the player from Current, which
 * opens one if none is left, and pass a failure to AfterFailure, which replaces the player before
 * the answer goes back.
 */
#include "host/gui_adapters/engine_slot.h"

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

Player* EngineSlot::Current(MoveAnswer* failure) {
  if (!player_) {
    std::string error;
    player_ = factory_(&error);
    if (!player_) {
      failure->failure = Failure::kCrashed;
      failure->reason = "cannot be started again: " + error;
    }
  }
  return player_.get();
}

void EngineSlot::AfterFailure(MoveAnswer& answer) {
  if (answer.failure != Failure::kCrashed && answer.failure != Failure::kTimedOut) return;
  // The old player is destroyed before the factory runs, so the two never exist side by side. If
  // the factory fails, player_ stays null and Current tries again on the next request.
  player_.reset();
  std::string error;
  player_ = factory_(&error);
  if (player_) ++restarts_;
  answer.reason +=
      player_ ? "; restarted in a fresh worker" : "; cannot be started again: " + error;
}

MoveAnswer EngineSlot::Move(const GameSoFar& game) {
  MoveAnswer answer;
  Player* player = Current(&answer);
  if (!player) return answer;
  if (on_search_) on_search_(true);
  answer = player->Move(game);
  if (on_search_) on_search_(false);
  AfterFailure(answer);
  return answer;
}

MoveAnswers EngineSlot::EachMove(const GameSoFar& game) {
  MoveAnswers each;
  MoveAnswer failure;
  Player* player = Current(&failure);
  if (!player) {
    each.failure = failure;
    return each;
  }
  if (on_search_) on_search_(true);
  each = player->EachMove(game);
  if (on_search_) on_search_(false);
  if (each.failure) AfterFailure(*each.failure);
  return each;
}

}  // namespace host
