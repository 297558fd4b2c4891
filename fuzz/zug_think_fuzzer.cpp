// Feeds arbitrary boards and colour codes to the zug engines.  Whatever the
// input, they answer without crashing, with a remark, and with a square on the
// board (or no move); on a board of the host's codes 1 and 2 the move is legal.
//
// Input: 64 cells, then the own and the opponent's code as 16-bit numbers
// (little-endian); missing bytes are 0.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "bramble/bramble_think.h"
#include "ember/ember_think.h"
#include "game/game_board.h"
#include "rng/draw_random.h"

namespace {

constexpr int32_t kUntouched = -77;

struct Request {
  uint8_t board[64] = {};
  int32_t own = 0;
  int32_t opponent = 0;
};

Request Read(const uint8_t* data, size_t size) {
  uint8_t bytes[68] = {};
  std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
  Request request;
  std::memcpy(request.board, bytes, 64);
  request.own = bytes[64] | (bytes[65] << 8);
  request.opponent = bytes[66] | (bytes[67] << 8);
  return request;
}

// The legal squares of the side to move (as ZugBoard cells), when the board
// holds only the codes 1 and 2 and the two codes are those; -1 otherwise.
int64_t LegalCells(const Request& r) {
  const int own = r.own & 0xFF;
  const int opponent = r.opponent & 0xFF;
  if (!((own == 1 && opponent == 2) || (own == 2 && opponent == 1))) return -1;
  game::Position p;
  for (int cell = 0; cell < 64; ++cell) {
    const uint8_t v = r.board[cell];
    if (v > 2) return -1;
    const uint64_t bit = game::SquareBit(game::SquareIndex(cell / 8, cell % 8));
    if (v == own) p.black |= bit;
    if (v != 0 && v != own) p.white |= bit;
  }
  int64_t cells = 0;
  for (int square : game::Squares(game::LegalMoves(p.black, p.white))) {
    cells |= int64_t{1} << (8 * (square % 8) + square / 8);
  }
  return cells;
}

int Empties(const Request& r) {
  int empties = 0;
  for (uint8_t v : r.board) empties += v == 0;
  return empties;
}

bool OnBoard(int32_t x, int32_t y) { return x >= 0 && x < 8 && y >= 0 && y < 8; }

void CheckRemark(const char* remark) {
  if (remark == nullptr || std::strlen(remark) > 255) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Request r = Read(data, size);
  // With 9 to 19 empty squares the engines solve or search deep, which under
  // the sanitizers takes seconds per input; the unit tests and benchmarks
  // cover that band.
  const int empties = Empties(r);
  if (empties >= 9 && empties <= 19) return 0;
  const int64_t legal = LegalCells(r);

  int32_t x = kUntouched, y = kUntouched;
  CheckRemark(EmberThink(r.board, r.opponent, r.own, &x, &y));
  if (!(OnBoard(x, y) || (x == -1 && y == -1))) std::abort();
  if (legal >= 0) {
    // Ember plays a legal square, and answers no move only when there is none.
    if (x == -1 ? legal != 0 : !((legal >> (8 * x + y)) & 1)) std::abort();
  }

  x = kUntouched;
  y = kUntouched;
  SeedRandom(1);  // the same answer for the same input, whatever ran before
  CheckRemark(BrambleThink(0, r.board, r.opponent, r.own, &x, &y));
  if (x == kUntouched || y == kUntouched) {
    if (x != y) std::abort();  // both written or neither
    // No move only when there is none, or when the board is refused for
    // having more than 60 empty squares (Bramble's candidate list holds 60).
    if (legal > 0 && empties != 1 && empties <= 60) std::abort();
  } else {
    if (!OnBoard(x, y)) std::abort();
    // With one empty square Bramble names it without a legality test.
    if (legal >= 0 && empties != 1 && !((legal >> (8 * x + y)) & 1)) std::abort();
  }
  return 0;
}
