/*
 * Adds up each pair of games in its own slot and evaluates the test whenever a slot fills.
 * GameOver does nothing more once a decision is held.
 */
#include "host/match/sprt_watch.h"

namespace host {

SprtWatch::SprtWatch(const std::optional<SprtSettings>& settings,
                     const std::vector<PlayerSpec>& players, size_t pairs)
    : settings_(players.size() == 2 ? settings : std::nullopt),
      first_(players.empty() ? "" : players[0].label),
      pending_(pairs) {}

void SprtWatch::GameOver(size_t number, const GameRecord& record) {
  if (!settings_ || decided() || !record.unplayed.empty() || number / 2 >= pending_.size()) return;
  const int own = record.black == first_ ? record.BlackScore() : record.WhiteScore();
  Pending& pair = pending_[number / 2];
  // A 40-24 win adds 1 and a 32-32 draw 0.5, so a pair totals 0 to 2.
  pair.points += own > 32 ? 1.0 : own < 32 ? 0.0 : 0.5;
  if (++pair.games < 2) return;
  pentanomial_.Add(pair.points);
  state_ = EvaluateSprt(*settings_, pentanomial_);
}

std::optional<SprtState> SprtWatch::state() const {
  if (settings_ && !state_) return EvaluateSprt(*settings_, pentanomial_);
  return state_;
}

}  // namespace host
