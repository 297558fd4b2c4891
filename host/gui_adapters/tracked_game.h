#pragma once
// The game a GUI is playing, as the adapters keep it: a start position and
// every move since, passes included, so that the side to move is always
// right after a pass (the classic fault of engines that track only the
// board).
#include <optional>
#include <string>

#include "game/game_board.h"
#include "host/player/player.h"

namespace host {

class TrackedGame {
 public:
  TrackedGame() { Reset(game::StartPosition()); }

  void Reset(const game::Position& start);
  const GameSoFar& so_far() const { return game_; }
  const game::Position& current() const { return game_.current; }

  // The side to move has no legal move but the game goes on.
  bool MustPass() const;
  bool Over() const { return game::GameOver(game_.current); }

  // Plays `square` (kPass for a pass) for `colour`.  When `colour` is not to
  // move but the side to move must pass, that pass is recorded first: GUIs
  // such as Quarry never send passes.  False, and nothing changed, when the
  // move is illegal (a pass is legal only for a side that must pass).
  bool Play(game::Colour colour, int square);
  // The same for the side to move.
  bool Play(int square) { return Play(game_.current.to_move, square); }

  // Takes back the last move and the passes that led to it, so that the
  // side to move is one that chose its move.  False at the start.
  bool Undo();

  // Replays a GGF record: its BO board, then its moves.  A move marked for
  // the side that is not to move counts as an implied pass when the side
  // to move has none.  False with `error` (and nothing changed) when the
  // record is malformed or a move is illegal.
  bool LoadGgf(const std::string& text, std::string* error);

 private:
  GameSoFar game_;
};

// "f5", "PA", "pass", "PASS", "--" (any case): a square or kPass; nullopt
// when it is neither.
std::optional<int> ParseMoveToken(const std::string& text);

}  // namespace host
