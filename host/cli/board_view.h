#pragma once
#include <string>

#include "game/game_board.h"

namespace host {

// The board for a terminal: columns a..h, rows 1..8, "●" black, "○" white,
// "·" empty, and "+" on the squares in `marks` (the legal moves).
std::string DrawBoard(const game::Position& position, uint64_t marks = 0);

const char* DiscSymbol(game::Colour colour);  // "●" or "○"

}  // namespace host
