#pragma once
#include <string>

#include "game/game_board.h"

namespace host {

// The board for a terminal: columns a..h, rows 1..8, "●" black, "○" white,
// "·" empty, "+" on the squares in `marks` (the legal moves), and the disc
// on `last_move` (a square, or -1 for none) in brackets.
std::string DrawBoard(const game::Position& position, uint64_t marks = 0, int last_move = -1);

const char* DiscSymbol(game::Colour colour);  // "●" or "○"

}  // namespace host
