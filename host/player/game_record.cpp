/*
 * Derives the result and the list of squares from a finished record. Winner() rests on
 * BlackScore(), so forfeits and counted boards follow one rule.
 */
#include "host/player/game_record.h"

namespace host {

int GameRecord::BlackScore() const {
  if (forfeit) return forfeit->loser == game::Colour::Black ? 0 : 64;
  int black_discs = game::DiscCount(final, game::Colour::Black);
  int white_discs = game::DiscCount(final, game::Colour::White);
  const int empty = 64 - black_discs - white_discs;
  if (black_discs > white_discs) return black_discs + empty;
  if (white_discs > black_discs) return black_discs;
  // Equal disc counts leave an even number of empty squares, so a draw is exactly 32: 30 discs
  // each and 4 empty give 30 + 2.
  return black_discs + empty / 2;
}

std::optional<game::Colour> GameRecord::Winner() const {
  const int black = BlackScore();
  if (black > 32) return game::Colour::Black;
  if (black < 32) return game::Colour::White;
  return std::nullopt;
}

std::vector<int> GameRecord::Squares() const {
  std::vector<int> squares;
  for (const MoveRecord& move : moves) squares.push_back(move.square);
  return squares;
}

}  // namespace host
