#include "ember/ember_board.h"

#include <bit>
#include <cstring>

#include "ember/ember_masks.h"

namespace {

// The eight directions (dx, dy) as steps of the cell index 8*dx + dy.
constexpr int kSteps[8] = {-9, -8, -7, -1, 1, 7, 8, 9};

// Number of cells from each cell to the edge of the board in each direction.
struct RayLengths {
  uint8_t cells[kEmberCells][8];
};

constexpr RayLengths MakeRayLengths() {
  RayLengths rays{};
  for (int cell = 0; cell < kEmberCells; ++cell) {
    for (int d = 0; d < 8; ++d) {
      const int dx = (kSteps[d] + 9) / 8 - 1;  // -9..9 -> -1..1
      const int dy = kSteps[d] - 8 * dx;
      int x = cell / 8 + dx;
      int y = cell % 8 + dy;
      int length = 0;
      while (x >= 0 && x < 8 && y >= 0 && y < 8) {
        ++length;
        x += dx;
        y += dy;
      }
      rays.cells[cell][d] = static_cast<uint8_t>(length);
    }
  }
  return rays;
}

constexpr RayLengths kRays = MakeRayLengths();

inline uint8_t FixedOpponent(uint8_t colour) { return colour == 1 ? 2 : 1; }

// Opponent discs that a move on `cell` turns in direction d: the run must end
// in a disc of `colour`, or run off the board when `colour` is 0 (off the
// board reads as empty).
inline int CapturedRun(const uint8_t* board, int cell, int d, uint8_t colour, uint8_t opponent) {
  const int length = kRays.cells[cell][d];
  const int step = kSteps[d];
  int run = 0;
  int p = cell + step;
  while (run < length && board[p] == opponent) {
    ++run;
    p += step;
  }
  if (run == 0) return 0;
  if (run == length) return colour == 0 ? run : 0;
  return board[p] == colour ? run : 0;
}

// One step of every bit in direction kStep (bits leaving across the top or
// bottom row come back on the other side and must be masked by the caller).
template <int kStep>
inline uint64_t Shift(uint64_t bits) {
  if constexpr (kStep > 0) {
    return bits << kStep;
  } else {
    return bits >> -kStep;
  }
}

// Cells that a step in direction kStep may land on: a step towards row 8
// cannot land on row 1, one towards row 1 not on row 8.
template <int kStep>
constexpr uint64_t Landing() {
  constexpr int dy = kStep - 8 * ((kStep + 9) / 8 - 1);
  return dy > 0 ? ~0x0101010101010101ull : dy < 0 ? ~0x8080808080808080ull : ~0ull;
}

// Empty squares reached from a closing cell (own, or the edge for code 0) in
// direction kStep through one or more opponent discs; the run read from the
// empty square the other way is the one that the move captures.
template <int kStep>
inline uint64_t DirectionMoves(uint64_t own, uint64_t opponent, uint64_t empty,
                               uint64_t edge_seeds) {
  constexpr uint64_t landing = Landing<kStep>();
  // Opponent discs with the edge behind them.
  const uint64_t seeds = edge_seeds & opponent & ~(Shift<kStep>(~0ull) & landing);
  // Occluded fill through the opponent's discs, in steps of 1, 2 and 4.
  uint64_t through = opponent & landing;
  uint64_t reached = own | seeds;
  reached |= through & Shift<kStep>(reached);
  through &= Shift<kStep>(through);
  reached |= through & Shift<2 * kStep>(reached);
  through &= Shift<2 * kStep>(through);
  reached |= through & Shift<4 * kStep>(reached);
  return Shift<kStep>(reached & opponent) & empty & landing;
}

}  // namespace

uint64_t LegalSquareMask(uint64_t own, uint64_t opponent, uint64_t empty, bool edge_closes) {
  // Most final positions of a solved endgame are full boards.
  if (empty == 0 || opponent == 0) return 0;
  const uint64_t edge = edge_closes ? ~0ull : 0;
  return DirectionMoves<-9>(own, opponent, empty, edge) |
         DirectionMoves<-8>(own, opponent, empty, edge) |
         DirectionMoves<-7>(own, opponent, empty, edge) |
         DirectionMoves<-1>(own, opponent, empty, edge) |
         DirectionMoves<1>(own, opponent, empty, edge) |
         DirectionMoves<7>(own, opponent, empty, edge) |
         DirectionMoves<8>(own, opponent, empty, edge) |
         DirectionMoves<9>(own, opponent, empty, edge);
}

namespace {

// The cells beyond each cell in each direction of kSteps, up to the edge.
struct RayMasks {
  uint64_t beyond[kEmberCells][8];
};

constexpr RayMasks MakeRayMasks() {
  RayMasks masks{};
  for (int cell = 0; cell < kEmberCells; ++cell) {
    for (int d = 0; d < 8; ++d) {
      for (int k = 1; k <= kRays.cells[cell][d]; ++k) {
        masks.beyond[cell][d] |= 1ull << (cell + k * kSteps[d]);
      }
    }
  }
  return masks;
}

constexpr RayMasks kRayMasks = MakeRayMasks();

// The run of opponent discs along a ray turns when the first cell after it
// is an own disc.  Towards higher cells that cell is the lowest bit of the
// ray that is not the opponent's, towards lower cells the highest.
inline uint64_t FlipsUp(uint64_t ray, uint64_t own, uint64_t opponent) {
  const uint64_t stops = ray & ~opponent;
  const uint64_t nearest = stops & (~stops + 1);
  return nearest & own ? ray & (nearest - 1) : 0;
}

inline uint64_t FlipsDown(uint64_t ray, uint64_t own, uint64_t opponent) {
  const uint64_t stops = ray & ~opponent;
  if (stops == 0) return 0;
  const uint64_t nearest = 1ull << (63 - std::countl_zero(stops));
  return nearest & own ? ray & ~((nearest << 1) - 1) : 0;
}

// Byte k is 1 where bit k of the index is set.
struct ByteSpread {
  uint64_t bytes[256];
};

constexpr ByteSpread MakeByteSpread() {
  ByteSpread spread{};
  for (int bits = 0; bits < 256; ++bits) {
    for (int k = 0; k < 8; ++k) {
      if (bits >> k & 1) spread.bytes[bits] |= 1ull << (8 * k);
    }
  }
  return spread;
}

constexpr ByteSpread kByteSpread = MakeByteSpread();

}  // namespace

uint64_t FlipMask(uint64_t own, uint64_t opponent, int cell) {
  // kSteps: -9, -8, -7, -1 lead to lower cells, 1, 7, 8, 9 to higher.
  const uint64_t* rays = kRayMasks.beyond[cell];
  return FlipsDown(rays[0], own, opponent) | FlipsDown(rays[1], own, opponent) |
         FlipsDown(rays[2], own, opponent) | FlipsDown(rays[3], own, opponent) |
         FlipsUp(rays[4], own, opponent) | FlipsUp(rays[5], own, opponent) |
         FlipsUp(rays[6], own, opponent) | FlipsUp(rays[7], own, opponent);
}

void WriteCells(uint8_t* board, uint64_t a, uint8_t code_a, uint64_t b, uint8_t code_b) {
  for (int word = 0; word < 8; ++word) {
    // Each byte is 0 or 1 before the product, so no product carries over.
    const uint64_t bytes = kByteSpread.bytes[(a >> (8 * word)) & 0xFF] * code_a +
                           kByteSpread.bytes[(b >> (8 * word)) & 0xFF] * code_b;
    std::memcpy(board + 8 * word, &bytes, 8);  // little-endian: byte k is cell 8*word + k
  }
}

EmberCellMasks ReadCellMasks(const uint8_t* board) {
  return {CellMask(board, 0), CellMask(board, 1), CellMask(board, 2)};
}

uint64_t ColourMask(const uint8_t* board, const EmberCellMasks& masks, uint8_t colour) {
  switch (colour) {
    case 0:
      return masks.empty;
    case 1:
      return masks.code1;
    case 2:
      return masks.code2;
    default:
      return CellMask(board, colour);
  }
}

uint64_t LegalSquares(const uint8_t* board, const EmberCellMasks& masks, uint8_t colour) {
  const uint64_t opponent = colour == 1 ? masks.code2 : masks.code1;
  return LegalSquareMask(ColourMask(board, masks, colour), opponent, masks.empty, colour == 0);
}

int CountDiscs(const uint8_t* board, uint8_t colour) { return CountBits(CellMask(board, colour)); }

int CountFlips(const uint8_t* board, int x, int y, uint8_t colour) {
  const int cell = 8 * x + y;
  if (board[cell] != 0) return 0;
  const uint8_t opponent = FixedOpponent(colour);
  int flips = 0;
  for (int d = 0; d < 8; ++d) flips += CapturedRun(board, cell, d, colour, opponent);
  return flips;
}

namespace {

// Turns the run that a move on `cell` captures in direction d, if any.  Off
// the board reads as empty, which closes a run only for the code 0.
template <int d>
inline void TurnRun(uint8_t* board, int cell, int length, uint8_t colour, uint8_t opponent) {
  constexpr int step = kSteps[d];
  if (length == 0 || board[cell + step] != opponent) return;
  int run = 1;
  while (run < length && board[cell + (run + 1) * step] == opponent) ++run;
  if (run == length ? colour != 0 : board[cell + (run + 1) * step] != colour) return;
  for (int k = 1; k <= run; ++k) board[cell + k * step] = colour;
}

}  // namespace

void MakeMove(uint8_t* board, int x, int y, uint8_t colour) {
  const int cell = 8 * x + y;
  const uint8_t opponent = FixedOpponent(colour);
  const uint8_t* lengths = kRays.cells[cell];
  // The runs of different directions share no cell, so each can be turned as
  // soon as it is measured.
  board[cell] = colour;
  TurnRun<0>(board, cell, lengths[0], colour, opponent);
  TurnRun<1>(board, cell, lengths[1], colour, opponent);
  TurnRun<2>(board, cell, lengths[2], colour, opponent);
  TurnRun<3>(board, cell, lengths[3], colour, opponent);
  TurnRun<4>(board, cell, lengths[4], colour, opponent);
  TurnRun<5>(board, cell, lengths[5], colour, opponent);
  TurnRun<6>(board, cell, lengths[6], colour, opponent);
  TurnRun<7>(board, cell, lengths[7], colour, opponent);
}

int HasNoMove(const uint8_t* board, uint8_t colour) {
  return LegalSquares(board, ReadCellMasks(board), colour) == 0;
}

int IsGameOver(const uint8_t* board) {
  const EmberCellMasks masks = ReadCellMasks(board);
  if ((masks.code1 | masks.code2) == ~0ull) return 1;
  return LegalSquares(board, masks, 2) == 0 && LegalSquares(board, masks, 1) == 0;
}
