/*
 * Turns pictures and host positions into the boards and lists that Bramble's searches take.
 * Bramble's boards count x and y from 1 and hold 1 for Bramble, -1 for the opponent and 0 for
 * empty, while the host's squares count from 0, so coordinates shift by one between the two.
 */
#include "tests/bramble/bramble_test_boards.h"

#include "host/plugins/zug_codec.h"

namespace bramble_test {

BrambleBoard BoardFromPicture(const Picture& rows) {
  BrambleBoard board{};
  for (int y = 1; y <= 8; ++y) {
    for (int x = 1; x <= 8; ++x) {
      const char c = rows[y - 1][x - 1];
      board.cells[BrambleIndex(x, y)] = c == 'X' ? 1 : c == 'O' ? -1 : 0;
    }
  }
  return board;
}

BrambleBoard BoardFromPosition(const game::Position& p, game::Colour bramble) {
  const uint64_t own = bramble == game::Colour::Black ? p.black : p.white;
  const uint64_t other = bramble == game::Colour::Black ? p.white : p.black;
  BrambleBoard board{};
  for (int i = 0; i < 64; ++i) {
    // Host square 26 gives 26 % 8 + 1 = 3 and 26 / 8 + 1 = 4, which is c4.
    const int cell = BrambleIndex(i % 8 + 1, i / 8 + 1);
    board.cells[cell] = (own & game::SquareBit(i)) ? 1 : (other & game::SquareBit(i)) ? -1 : 0;
  }
  return board;
}

CandidateList EmptySquares(const BrambleBoard& board) {
  CandidateList list{};
  ListEmptySquares(&board, &list);
  return list;
}

CandidateList ListOf(std::initializer_list<const char*> squares) {
  CandidateList list{};
  for (const char* name : squares) {
    // "c4" becomes {3, 4}. Names are not checked, so they must be a lower-case letter and a digit.
    list.entries[list.count++] = {name[0] - 'a' + 1, name[1] - '0'};
  }
  return list;
}

std::string SquareName(int x, int y) {
  return {static_cast<char>('a' + x - 1), static_cast<char>('0' + y)};
}

std::array<uint8_t, 64> ZugBoardOf(const game::Position& p, uint8_t own_code, uint8_t other_code) {
  std::array<uint8_t, 64> zug{};
  const bool black_moves = p.to_move == game::Colour::Black;
  // The codes belong to the mover and its opponent, not to colours: with White to move, Black's
  // discs get other_code.
  host::ToZugBoard(p, zug.data(), black_moves ? own_code : other_code,
                   black_moves ? other_code : own_code);
  return zug;
}

game::Position PositionFromPicture(const Picture& rows) {
  game::Position p;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const char c = rows[y][x];
      if (c == 'X') p.black |= game::SquareBit(game::SquareIndex(x, y));
      if (c == 'O') p.white |= game::SquareBit(game::SquareIndex(x, y));
    }
  }
  p.to_move = game::Colour::Black;
  return p;
}

}  // namespace bramble_test
