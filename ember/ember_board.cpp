#include "ember/ember_board.h"

namespace {

constexpr int kDirections[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1},
                                   {0, 1},   {1, -1}, {1, 0},  {1, 1}};

bool OnBoard(int x, int y) { return x >= 0 && x < 8 && y >= 0 && y < 8; }

uint8_t CellAt(const uint8_t* board, int x, int y) {
  return OnBoard(x, y) ? board[8 * x + y] : 0;
}

uint8_t FixedOpponent(uint8_t colour) { return colour == 1 ? 2 : 1; }

// Opponent discs that a move on (x, y) turns in direction (dx, dy).
int CapturedRun(const uint8_t* board, int x, int y, int dx, int dy, uint8_t colour,
                uint8_t opponent) {
  int px = x + dx;
  int py = y + dy;
  if (!OnBoard(px, py) || board[8 * px + py] != opponent) return 0;
  int run = 0;
  while (CellAt(board, px, py) == opponent) {
    ++run;
    px += dx;
    py += dy;
  }
  return CellAt(board, px, py) == colour ? run : 0;
}

}  // namespace

int CountDiscs(const uint8_t* board, uint8_t colour) {
  int count = 0;
  for (int i = 0; i < kEmberCells; ++i) count += board[i] == colour;
  return count;
}

int CountFlips(const uint8_t* board, int x, int y, uint8_t colour) {
  if (board[8 * x + y] != 0) return 0;
  const uint8_t opponent = FixedOpponent(colour);
  int flips = 0;
  for (const auto& d : kDirections) flips += CapturedRun(board, x, y, d[0], d[1], colour, opponent);
  return flips;
}

void MakeMove(uint8_t* board, int x, int y, uint8_t colour) {
  const uint8_t opponent = FixedOpponent(colour);
  int runs[8];
  for (int d = 0; d < 8; ++d) {
    runs[d] = CapturedRun(board, x, y, kDirections[d][0], kDirections[d][1], colour, opponent);
  }
  board[8 * x + y] = colour;
  for (int d = 0; d < 8; ++d) {
    for (int k = 1; k <= runs[d]; ++k) {
      board[8 * (x + k * kDirections[d][0]) + (y + k * kDirections[d][1])] = colour;
    }
  }
}

int HasNoMove(const uint8_t* board, uint8_t colour) {
  for (int x = 0; x < 8; ++x) {
    for (int y = 0; y < 8; ++y) {
      if (CountFlips(board, x, y, colour) > 0) return 0;
    }
  }
  return 1;
}

int IsGameOver(const uint8_t* board) {
  if (HasNoMove(board, 2) && HasNoMove(board, 1)) return 1;
  return CountDiscs(board, 2) + CountDiscs(board, 1) == kEmberCells;
}
