#pragma once
// The record of one game between two players: its moves, any forfeit and the
// result.  The referee writes it; the notation, the records, the statistics
// and the web page read it.
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "game/game_board.h"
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

}  // namespace host
