#pragma once
// Plays one game between two players on the host's own board: the referee
// asks only a side that can move, passes for a side that cannot, and ends the
// game by forfeit when a player fails (crash, time, an illegal answer).
#include <optional>

#include "game/game_board.h"
#include "host/notation/position_text.h"
#include "host/player/game_record.h"
#include "host/player/player.h"

namespace host {

class GameObserver {
 public:
  virtual ~GameObserver() = default;
  virtual void BeforeMove(const game::Position& /*position*/) {}
  virtual void AfterMove(const MoveRecord& /*move*/, const game::Position& /*after*/) {}
  virtual void OnForfeit(const Forfeit& /*forfeit*/) {}
};

// Judges a player's answer in `p` (where the side to move has a move): fills
// `move` with the square, remark, score and time of a legal answer, or
// returns the forfeit of the side to move.  Plug-in answers were checked
// already; the referee does not rely on it.
std::optional<Forfeit> JudgeAnswer(const MoveAnswer& answer, const game::Position& p,
                                   MoveRecord* move);

// Plays `opening` (recorded as opening moves), then the game to its end.
GameRecord PlayGame(Player& black, Player& white, const Line& opening,
                    GameObserver* observer = nullptr);

}  // namespace host
