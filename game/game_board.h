#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The host's own Reversi board, used by the host program and the tests to
// referee games independently of the engines.  Bit i of a mask is the square
// in column i % 8 (a..h) and row i / 8 (1..8): a1 is bit 0, h1 bit 7, h8 bit 63.

namespace game {

enum class Colour : int8_t { Black = 0, White = 1 };

constexpr Colour Opponent(Colour c) { return c == Colour::Black ? Colour::White : Colour::Black; }

struct Position {
  uint64_t black = 0;
  uint64_t white = 0;
  Colour to_move = Colour::Black;

  uint64_t Own() const { return to_move == Colour::Black ? black : white; }
  uint64_t Other() const { return to_move == Colour::Black ? white : black; }
  bool operator==(const Position&) const = default;
};

constexpr int SquareIndex(int column, int row) { return row * 8 + column; }  // both 0-based
constexpr uint64_t SquareBit(int index) { return uint64_t{1} << index; }

// Black on d5 and e4, white on d4 and e5, black to move.
Position StartPosition();

// Squares where `own` may play against `other`.
uint64_t LegalMoves(uint64_t own, uint64_t other);
inline uint64_t LegalMoves(const Position& p) { return LegalMoves(p.Own(), p.Other()); }

// Discs that a move on `square` turns (0 when the move is illegal).
uint64_t Flips(uint64_t own, uint64_t other, int square);

// Plays a legal move for the side to move and hands the turn over.
// Returns false (and leaves `p`) when the move is illegal.
bool Play(Position& p, int square);
// Hands the turn over without a move.
void Pass(Position& p);
// Neither side can move.
bool GameOver(const Position& p);

int CountDiscs(uint64_t mask);
inline int DiscCount(const Position& p, Colour c) {
  return CountDiscs(c == Colour::Black ? p.black : p.white);
}

// "a1".."h8"; "" for an index outside the board.
std::string SquareName(int square);
// Parses "a1".."h8" in either case; -1 when it is not a square.
int ParseSquare(const std::string& text);

// Squares of `mask` in increasing index order.
std::vector<int> Squares(uint64_t mask);

}  // namespace game
