#include "ember/ember_board.h"

#include <bit>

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

// One step of every bit in a direction; bits that would leave the board
// across the top or bottom row are dropped (those across columns fall off).
constexpr uint64_t kNotRow1 = ~0x0101010101010101ull;
constexpr uint64_t kNotRow8 = ~0x8080808080808080ull;

template <int kStep>
inline uint64_t Shift(uint64_t bits) {
  constexpr int dy = kStep - 8 * ((kStep + 9) / 8 - 1);
  constexpr uint64_t keep = dy > 0 ? kNotRow1 : dy < 0 ? kNotRow8 : ~0ull;
  if constexpr (kStep > 0) {
    return (bits << kStep) & keep;
  } else {
    return (bits >> -kStep) & keep;
  }
}

// Squares from which a run in the direction opposite to kStep is closed.
template <int kStep>
inline uint64_t DirectionMoves(uint64_t own, uint64_t opponent, uint64_t empty,
                               uint64_t edge_seeds) {
  // Opponent discs next to a closing disc, or next to the edge.
  uint64_t run = (Shift<kStep>(own) | (edge_seeds & ~Shift<kStep>(~0ull))) & opponent;
  for (int i = 0; i < 6; ++i) run |= Shift<kStep>(run) & opponent;
  return Shift<kStep>(run) & empty;
}

}  // namespace

uint64_t LegalSquareMask(uint64_t own, uint64_t opponent, uint64_t empty, bool edge_closes) {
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

EmberCellMasks ReadCellMasks(const uint8_t* board) {
  return {CellMask(board, 0), CellMask(board, 1), CellMask(board, 2)};
}

uint64_t ColourMask(const uint8_t* board, const EmberCellMasks& masks, uint8_t colour) {
  switch (colour) {
    case 0: return masks.empty;
    case 1: return masks.code1;
    case 2: return masks.code2;
    default: return CellMask(board, colour);
  }
}

uint64_t LegalSquares(const uint8_t* board, const EmberCellMasks& masks, uint8_t colour) {
  const uint64_t opponent = colour == 1 ? masks.code2 : masks.code1;
  return LegalSquareMask(ColourMask(board, masks, colour), opponent, masks.empty, colour == 0);
}

int CountDiscs(const uint8_t* board, uint8_t colour) {
  return std::popcount(CellMask(board, colour));
}

int CountFlips(const uint8_t* board, int x, int y, uint8_t colour) {
  const int cell = 8 * x + y;
  if (board[cell] != 0) return 0;
  const uint8_t opponent = FixedOpponent(colour);
  int flips = 0;
  for (int d = 0; d < 8; ++d) flips += CapturedRun(board, cell, d, colour, opponent);
  return flips;
}

void MakeMove(uint8_t* board, int x, int y, uint8_t colour) {
  const int cell = 8 * x + y;
  const uint8_t opponent = FixedOpponent(colour);
  // The runs of different directions share no cell, so each can be turned as
  // soon as it is measured.
  board[cell] = colour;
  for (int d = 0; d < 8; ++d) {
    const int run = CapturedRun(board, cell, d, colour, opponent);
    for (int k = 1; k <= run; ++k) board[cell + k * kSteps[d]] = colour;
  }
}

int HasNoMove(const uint8_t* board, uint8_t colour) {
  return LegalSquares(board, ReadCellMasks(board), colour) == 0;
}

int IsGameOver(const uint8_t* board) {
  const EmberCellMasks masks = ReadCellMasks(board);
  if ((masks.code1 | masks.code2) == ~0ull) return 1;
  return LegalSquares(board, masks, 2) == 0 && LegalSquares(board, masks, 1) == 0;
}
