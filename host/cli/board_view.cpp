#include "host/cli/board_view.h"

namespace host {

const char* DiscSymbol(game::Colour colour) {
  return colour == game::Colour::Black ? "\u25CF" : "\u25CB";
}

std::string DrawBoard(const game::Position& p, uint64_t marks) {
  std::string text = "    a b c d e f g h\n";
  for (int row = 0; row < 8; ++row) {
    text += "  " + std::to_string(row + 1);
    for (int column = 0; column < 8; ++column) {
      const uint64_t bit = game::SquareBit(game::SquareIndex(column, row));
      text += ' ';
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
    text += '\n';
  }
  text += "    " + std::string(DiscSymbol(game::Colour::Black)) + " black " +
          std::to_string(game::DiscCount(p, game::Colour::Black)) + "   " +
          DiscSymbol(game::Colour::White) + " white " +
          std::to_string(game::DiscCount(p, game::Colour::White)) + "\n";
  return text;
}

}  // namespace host
