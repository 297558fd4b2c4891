#include "game/game_board.h"

#include <bit>

namespace game {

namespace {

constexpr uint64_t kNotColumnA = 0xFEFEFEFEFEFEFEFEull;
constexpr uint64_t kNotColumnH = 0x7F7F7F7F7F7F7F7Full;

// Shifts one step in direction d (0..7); bits that would wrap round a row are dropped.
inline uint64_t Shift(uint64_t b, int d) {
  switch (d) {
    case 0: return (b << 1) & kNotColumnA;   // right
    case 1: return (b >> 1) & kNotColumnH;   // left
    case 2: return b << 8;                   // down (towards row 8)
    case 3: return b >> 8;                   // up
    case 4: return (b << 9) & kNotColumnA;   // down-right
    case 5: return (b << 7) & kNotColumnH;   // down-left
    case 6: return (b >> 7) & kNotColumnA;   // up-right
    default: return (b >> 9) & kNotColumnH;  // up-left
  }
}

}  // namespace

Position StartPosition() {
  Position p;
  p.black = SquareBit(SquareIndex(3, 4)) | SquareBit(SquareIndex(4, 3));  // d5, e4
  p.white = SquareBit(SquareIndex(3, 3)) | SquareBit(SquareIndex(4, 4));  // d4, e5
  p.to_move = Colour::Black;
  return p;
}

uint64_t LegalMoves(uint64_t own, uint64_t other) {
  const uint64_t empty = ~(own | other);
  uint64_t moves = 0;
  for (int d = 0; d < 8; ++d) {
    uint64_t run = Shift(own, d) & other;
    for (int i = 0; i < 5; ++i) run |= Shift(run, d) & other;
    moves |= Shift(run, d) & empty;
  }
  return moves;
}

uint64_t Flips(uint64_t own, uint64_t other, int square) {
  const uint64_t move = SquareBit(square);
  if ((own | other) & move) return 0;
  uint64_t flips = 0;
  for (int d = 0; d < 8; ++d) {
    uint64_t run = 0;
    uint64_t cursor = Shift(move, d);
    while (cursor & other) {
      run |= cursor;
      cursor = Shift(cursor, d);
    }
    if (cursor & own) flips |= run;
  }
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

std::string ToPositionString(const Position& p, bool black_is_star) {
  const bool mover_black = p.to_move == Colour::Black;
  std::string text;
  text += (mover_black == black_is_star) ? '*' : '0';
  text += '|';
  const char black = black_is_star ? '*' : '0';
  const char white = black_is_star ? '0' : '*';
  for (int i = 0; i < 64; ++i) {
    const uint64_t bit = SquareBit(i);
    text += (p.black & bit) ? black : (p.white & bit) ? white : '-';
  }
  return text;
}

void ToZugBoard(const Position& p, uint8_t zug_board[64], uint8_t black_code, uint8_t white_code) {
  for (int x = 0; x < 8; ++x) {
    for (int y = 0; y < 8; ++y) {
      const uint64_t bit = SquareBit(SquareIndex(x, y));
      zug_board[8 * x + y] = (p.black & bit) ? black_code : (p.white & bit) ? white_code : 0;
    }
  }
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
