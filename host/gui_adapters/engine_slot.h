#pragma once
// The engine behind a protocol adapter.  A GUI keeps one engine for a whole
// session, so a player that crashed or ran past its time limit is opened
// again in a fresh worker: the GUI gets an error for the one request that
// failed and a working engine for the next.  The slot is itself a player,
// so that hints (host/analysis/) ask it as they ask any player.
#include <functional>
#include <memory>
#include <string>

#include "host/player/player.h"

namespace host {

// A move's time limit in `reversi nboard` and `reversi gtp` when none is given.
inline constexpr double kAdapterTimeLimit = 60.0;

// Opens a player; nullptr and a one-line `error` when it cannot.
using PlayerFactory = std::function<std::unique_ptr<Player>(std::string* error)>;

class EngineSlot : public Player {
 public:
  explicit EngineSlot(PlayerFactory factory) : factory_(std::move(factory)) {}

  // Opens the first player.  False with `error` when it cannot be opened.
  bool Open(std::string* error);

  // Taken when the slot was opened: the GUI shows them all session long.
  std::string Name() const override { return name_; }
  std::string Description() const override { return description_; }
  std::string Version() const override { return version_; }
  std::string Source() const override { return source_; }
  ValueReport Values() const override { return values_; }
  // The engine's version, or its description when it tells none.
  const std::string& version() const { return version_.empty() ? description_ : version_; }

  // The player's answers.  After a crash or a time-out the player has been
  // replaced by a fresh one (the answer's reason says so); when it cannot be
  // reopened the next request tries again.
  MoveAnswer Move(const GameSoFar& game) override;
  MoveAnswers EachMove(const GameSoFar& game) override;

  // How many times the player was opened again.
  int restarts() const { return restarts_; }

  // Called with true before each search, with false after it.
  void OnSearch(std::function<void(bool)> hook) { on_search_ = std::move(hook); }

 private:
  // The open player, opened again when it is not.  nullptr with `failure`
  // set when it cannot be.
  Player* Current(MoveAnswer* failure);
  // Replaces a player that failed as `answer` says it did: crashed or timed
  // out, its worker is dead (or killed) and it would fail every call now.
  void AfterFailure(MoveAnswer& answer);

  PlayerFactory factory_;
  std::unique_ptr<Player> player_;
  std::string name_;
  std::string description_;
  std::string version_;
  std::string source_;
  ValueReport values_;
  int restarts_ = 0;
  std::function<void(bool)> on_search_;
};

}  // namespace host
