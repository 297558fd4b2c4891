#pragma once
// A game between a person on the page and an engine.  The engine runs in its
// worker process; it moves as soon as it is its turn, and either side's pass
// is made for it.  A crashed or failing engine forfeits the game, nothing more.
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/match/referee.h"
#include "host/player/player.h"
#include "host/web/engine_roster.h"
#include "host/web/position_json.h"

namespace host::web {

class PlaySession {
 public:
  // Opens the engine (ApiError 502 when it cannot be started) and lets it
  // move if it starts.
  PlaySession(std::string id, const RosterEngine& engine, game::Colour human,
              std::optional<double> time_limit);

  const std::string& id() const { return id_; }

  Json State() const;
  // The person's move; ApiError 409 when the game is over, 422 when the
  // square is not a legal move.
  Json Move(const std::string& square);
  // Takes back the person's last move and the engine's answers to it;
  // ApiError 409 when there is none or the engine has forfeited.
  Json Undo();
  // Goes back to the position after the first `moves` moves, where the
  // person is to move, to play on from there; ApiError 409 when the engine
  // has forfeited, 422 when there is no such position or the person is not
  // to move in it.
  Json BackTo(size_t moves);
  // The game so far as a GGF record.
  std::string Ggf() const;

 private:
  void LetEngineMove();  // and make the passes, until the person is to move or the game is over
  void Add(const MoveRecord& move);
  game::Position Current() const { return positions_.back(); }
  GameRecord Record() const;
  Json StateLocked() const;

  mutable std::mutex mutex_;
  const std::string id_;
  const RosterEngine engine_;
  const game::Colour human_;
  std::unique_ptr<Player> player_;
  std::time_t date_ = 0;
  std::vector<MoveRecord> moves_;
  std::vector<game::Position> positions_;  // before the first move, then after each
  std::optional<Forfeit> forfeit_;
};

}  // namespace host::web
