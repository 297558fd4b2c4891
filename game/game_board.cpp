/*
 * Referees games on a pair of 64-bit disc masks, with the move and flip arithmetic left to the
 * bitboard functions. Play takes its legality test from Flips: a move counts only if it turns a
 * disc. Neither Play nor Pass checks that the side receiving the turn can move, so callers have to
 * ask LegalMoves or GameOver.
 */
#include "game/game_board.h"

#include <bit>

#include "game/bitboard_moves.h"

namespace game {

Position StartPosition() {
  Position p;
  p.black = SquareBit(SquareIndex(3, 4)) | SquareBit(SquareIndex(4, 3));  // d5, e4
  p.white = SquareBit(SquareIndex(3, 3)) | SquareBit(SquareIndex(4, 4));  // d4, e5
  p.to_move = Colour::Black;
  return p;
}

uint64_t LegalMoves(uint64_t own, uint64_t other) { return bitboard::Moves(own, other); }

uint64_t Flips(uint64_t own, uint64_t other, int square) {
  // The bitboard code indexes its ray table by square and never looks at the square itself, so
  // off-board and occupied squares must be stopped here.
  if (square < 0 || square > 63 || ((own | other) & SquareBit(square))) return 0;
  return bitboard::Flips(own, other, square);
}

bool Play(Position& p, int square) {
  if (square < 0 || square > 63) return false;
  uint64_t own = p.Own();
  uint64_t other = p.Other();
  const uint64_t flips = Flips(own, other, square);
  // Nothing in p has been written yet, so a refused move leaves it intact.
  if (!flips) return false;
  own |= flips | SquareBit(square);
  other &= ~flips;
  if (p.to_move == Colour::Black) {
    p.black = own;
    p.white = other;
  } else {
    p.white = own;
    p.black = other;
  }
  p.to_move = Opponent(p.to_move);
  return true;
}

void Pass(Position& p) { p.to_move = Opponent(p.to_move); }

bool GameOver(const Position& p) {
  return LegalMoves(p.black, p.white) == 0 && LegalMoves(p.white, p.black) == 0;
}

int CountDiscs(uint64_t mask) { return std::popcount(mask); }

std::string SquareName(int square) {
  if (square < 0 || square > 63) return "";
  // Square 19 gives column 3 and row 2, hence "d3".
  return {static_cast<char>('a' + square % 8), static_cast<char>('1' + square / 8)};
}

int ParseSquare(const std::string& text) {
  if (text.size() != 2) return -1;
  // Setting bit 0x20 turns 'D' into 'd'; only A-H and a-h end up in the accepted range.
  const char column = static_cast<char>(text[0] | 0x20);
  const char row = text[1];
  if (column < 'a' || column > 'h' || row < '1' || row > '8') return -1;
  return SquareIndex(column - 'a', row - '1');
}

std::vector<int> Squares(uint64_t mask) {
  std::vector<int> squares;
  while (mask) {
    squares.push_back(std::countr_zero(mask));
    // Clears the lowest set bit: 0b1010 yields square 1, becomes 0b1000, then yields 3.
    mask &= mask - 1;
  }
  return squares;
}

}  // namespace game
