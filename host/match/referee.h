#pragma once
// Plays one game between two players on the host's own board: the referee
// asks only a side that can move, passes for a side that cannot, and ends the
// game by forfeit when a player fails (crash, time, an illegal answer).
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "game/game_board.h"
#include "host/notation/position_text.h"
#include "host/player/player.h"

namespace host {

struct MoveRecord {
  game::Colour colour = game::Colour::Black;
  int square = kPass;
  bool opening = false;         // part of the given opening, not chosen by the player
  std::string remark;           // UTF-8
  std::optional<double> score;  // as the engine reported it
  double seconds = 0.0;
};

struct Forfeit {
  game::Colour loser = game::Colour::Black;
  Failure failure = Failure::kNone;
  std::string reason;  // "crashed with SIGSEGV (Segmentation fault)"
};

struct GameRecord {
  std::string black;  // player labels
  std::string white;
  std::time_t date = 0;
  game::Position start;
  game::Position final;
  std::vector<MoveRecord> moves;
  std::optional<Forfeit> forfeit;
  std::optional<double> time_limit;  // per move, when the game had a clock
  // Why the game was not played ("Kite could not be started: ...", "abandoned:
  // the match was interrupted"); empty for a game played.  A game not played
  // counts nowhere: not in the scores, the statistics or the records.
  std::string unplayed;

  // Final discs with the empty squares going to the winner (shared on a
  // draw), as tournaments count them; a forfeit counts 64 to 0.
  int BlackScore() const;
  int WhiteScore() const { return 64 - BlackScore(); }
  // nullopt for a draw.
  std::optional<game::Colour> Winner() const;
  std::vector<int> Squares() const;  // every move, kPass for passes
};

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
