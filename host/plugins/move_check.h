#pragma once
// The check both codecs end with: is the square a plug-in named legal?
#include <string>

#include "game/game_board.h"
#include "host/player/player.h"

namespace host {

// `answer` with the square taken, or marked illegal; `shown` is how the
// plug-in named the square, for the reason.
inline void TakeSquareIfLegal(const game::Position& position, int square, const std::string& shown,
                              MoveAnswer& answer) {
  if (game::LegalMoves(position) & game::SquareBit(square)) {
    answer.square = square;
  } else {
    answer.failure = Failure::kIllegal;
    answer.reason = "played " + shown + ", which is not a legal move";
  }
}

}  // namespace host
