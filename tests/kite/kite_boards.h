#pragma once
// Boards for the Kite tests, written as pictures: "*" colour 1, "0" colour -1,
// "-" empty, row 1 first.
#include <array>
#include <cstdint>
#include <string>

#include "game/game_board.h"
#include "host/plugins/rvs_codec.h"
#include "rvs/rvs_board.h"
#include "rvs/rvs_protocol.h"

namespace kite_test {

inline int Square(const char* name) { return RvsSquareIndex(name[0] - 'A' + 1, name[1] - '0'); }

inline RvsBoard Picture(const std::array<const char*, 8>& rows) {
  RvsBoard board;
  ResetBoard(&board);
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) {
      const char ch = rows[r][c];
      board.cells[RvsSquareIndex(c + 1, r + 1)] = ch == '*' ? 1 : ch == '0' ? -1 : 0;
    }
  }
  return board;
}

// E4 and D5 colour 1, D4 and E5 colour -1.
inline RvsBoard StartBoard() {
  return Picture({"--------", "--------", "--------", "---0*---", "---*0---", "--------",
                  "--------", "--------"});
}

inline void Put(RvsBoard& board, const char* square, int8_t colour) {
  board.cells[Square(square)] = colour;
}

// The PositionString of a board with `side` ('*' or '0') to move.
inline std::string ToPositionString(const RvsBoard& board, char side) {
  std::string text = {side, '|'};
  for (int r = 1; r <= 8; ++r) {
    for (int c = 1; c <= 8; ++c) {
      const int8_t cell = board.cells[RvsSquareIndex(c, r)];
      text += cell == 1 ? '*' : cell == -1 ? '0' : '-';
    }
  }
  return text;
}

// The board of a host position with its side to move as colour 1.
inline RvsBoard FromSideToMove(const game::Position& p) {
  int8_t side;
  RvsBoard read;
  ParsePositionString(host::ToPositionString(p).c_str(), &side, &read);
  RvsBoard board;
  CopyBoardForSide(&read, &board, side);
  return board;
}

}  // namespace kite_test
