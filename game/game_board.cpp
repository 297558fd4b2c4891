#include "game/game_board.h"

#include <bit>

namespace game {

Position StartPosition() {
  Position p;
  p.black = SquareBit(SquareIndex(3, 4)) | SquareBit(SquareIndex(4, 3));  // d5, e4
  p.white = SquareBit(SquareIndex(3, 3)) | SquareBit(SquareIndex(4, 4));  // d4, e5
  p.to_move = Colour::Black;
  return p;
}

uint64_t LegalMoves(uint64_t own, uint64_t other) {
  // Parallel prefix along each direction: at most six opponent discs lie
  // between the mover's disc and the empty square.  Masking the opponent with
  // the inner columns stops the horizontal and diagonal runs at the edges.
  const uint64_t empty = ~(own | other);
  const uint64_t inner = other & 0x7E7E7E7E7E7E7E7Eull;
  uint64_t moves = 0;
  auto sweep = [&](uint64_t through, int shift) {
    uint64_t up = through & (own << shift);
    uint64_t down = through & (own >> shift);
    for (int i = 0; i < 5; ++i) {
      up |= through & (up << shift);
      down |= through & (down >> shift);
    }
    moves |= (up << shift) | (down >> shift);
  };
  sweep(inner, 1);
  sweep(other, 8);
  sweep(inner, 7);
  sweep(inner, 9);
  return moves & empty;
}

uint64_t Flips(uint64_t own, uint64_t other, int square) {
  const uint64_t move = SquareBit(square);
  if ((own | other) & move) return 0;
  const uint64_t inner = other & 0x7E7E7E7E7E7E7E7Eull;
  uint64_t flips = 0;
  // A run of opponent discs from the move counts when the mover's disc closes it.
  auto ray = [&](uint64_t through, int shift) {
    uint64_t up = through & (move << shift);
    uint64_t down = through & (move >> shift);
    for (int i = 0; i < 5; ++i) {
      up |= through & (up << shift);
      down |= through & (down >> shift);
    }
    if ((up << shift) & own) flips |= up;
    if ((down >> shift) & own) flips |= down;
  };
  ray(inner, 1);
  ray(other, 8);
  ray(inner, 7);
  ray(inner, 9);
  return flips;
}

bool Play(Position& p, int square) {
  if (square < 0 || square > 63) return false;
  uint64_t own = p.Own();
  uint64_t other = p.Other();
  const uint64_t flips = Flips(own, other, square);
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
  return {static_cast<char>('a' + square % 8), static_cast<char>('1' + square / 8)};
}

int ParseSquare(const std::string& text) {
  if (text.size() != 2) return -1;
  const char column = static_cast<char>(text[0] | 0x20);
  const char row = text[1];
  if (column < 'a' || column > 'h' || row < '1' || row > '8') return -1;
  return SquareIndex(column - 'a', row - '1');
}

std::vector<int> Squares(uint64_t mask) {
  std::vector<int> squares;
  while (mask) {
    squares.push_back(std::countr_zero(mask));
    mask &= mask - 1;
  }
  return squares;
}

}  // namespace game
