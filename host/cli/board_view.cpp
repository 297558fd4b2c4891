/*
 * Draws a position as text, with column letters above the rows and the disc counts below. Discs
 * are tested before marks, so a mark on an occupied square does not show.
 */
#include "host/cli/board_view.h"

namespace host {

const char* DiscSymbol(game::Colour colour) {
  return colour == game::Colour::Black ? "\u25CF" : "\u25CB";
}

std::string DrawBoard(const game::Position& p, uint64_t marks, int last_move) {
  std::string text = "    a b c d e f g h\n";
  for (int row = 0; row < 8; ++row) {
    text += "  " + std::to_string(row + 1);
    bool after_last = false;
    for (int column = 0; column < 8; ++column) {
      const int square = game::SquareIndex(column, row);
      const uint64_t bit = game::SquareBit(square);
      // The last move's disc stands in brackets: "·[●]·".
      text += square == last_move ? '[' : after_last ? ']' : ' ';
      after_last = square == last_move;
      if (p.black & bit) {
        text += DiscSymbol(game::Colour::Black);
      } else if (p.white & bit) {
        text += DiscSymbol(game::Colour::White);
      } else if (marks & bit) {
        text += '+';
      } else {
        text += "\u00B7";
      }
    }
    // After column h there is no next square to bring the closing bracket.
    if (after_last) text += ']';
    text += '\n';
  }
  text += "    " + std::string(DiscSymbol(game::Colour::Black)) + " black " +
          std::to_string(game::DiscCount(p, game::Colour::Black)) + "   " +
          DiscSymbol(game::Colour::White) + " white " +
          std::to_string(game::DiscCount(p, game::Colour::White));
  if (last_move >= 0) text += "   last move [" + game::SquareName(last_move) + "]";
  text += "\n";
  return text;
}

}  // namespace host
