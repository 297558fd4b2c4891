#pragma once
// Positions for the Bramble tests, written as pictures or taken from the
// host's own board.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "bramble/bramble_board.h"
#include "game/game_board.h"

namespace bramble_test {

// Eight rows, row 1 first, columns a..h: 'X' Bramble, 'O' the opponent,
// '.' empty.
using Picture = std::array<const char*, 8>;

BrambleBoard BoardFromPicture(const Picture& rows);

// The position with Bramble playing `bramble`.
BrambleBoard BoardFromPosition(const game::Position& p, game::Colour bramble);

// The empty squares in ListEmptySquares order.
CandidateList EmptySquares(const BrambleBoard& board);

// A list of the named squares ("c4", ...) in the order given.
CandidateList ListOf(std::initializer_list<const char*> squares);

// "c4" for (3, 4).
std::string SquareName(int x, int y);

// The ZugBoard of `p` with Bramble playing the side to move with code
// `own_code` and the opponent with `other_code`.
std::array<uint8_t, 64> ZugBoardOf(const game::Position& p, uint8_t own_code = 1,
                                   uint8_t other_code = 2);

// The host's position of a picture, `to_move` being X's colour.
game::Position PositionFromPicture(const Picture& rows);

}  // namespace bramble_test
