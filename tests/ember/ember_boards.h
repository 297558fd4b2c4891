#pragma once
// Boards for the Ember tests, drawn as diagrams or taken from the host's board.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "ember/ember_think.h"
#include "game/game_board.h"
#include "host/plugins/zug_codec.h"

namespace ember_test {

using Board = std::array<uint8_t, 64>;

// Rows 1 to 8 from the top, each up to eight characters for the columns a to
// h: '.' is an empty cell, a digit the colour code in the cell.  Missing rows
// and columns are empty.
inline Board Diagram(std::initializer_list<const char*> rows) {
  Board board{};
  int y = 0;
  for (const char* row : rows) {
    for (int x = 0; x < 8 && row[x]; ++x) {
      board[8 * x + y] = row[x] == '.' ? 0 : static_cast<uint8_t>(row[x] - '0');
    }
    ++y;
  }
  return board;
}

// "c4" -> 19 (8 * column + row).
inline int Cell(const std::string& square) { return 8 * (square[0] - 'a') + (square[1] - '1'); }

inline std::string SquareName(int x, int y) {
  if (x < 0 || y < 0) return "none";
  return std::string(1, static_cast<char>('a' + x)) + static_cast<char>('1' + y);
}

inline Board FromPosition(const game::Position& p, uint8_t black = 1, uint8_t white = 2) {
  Board board{};
  host::ToZugBoard(p, board.data(), black, white);
  return board;
}

// The host board's square index of Ember's cell.
inline int GameSquare(int cell) { return game::SquareIndex(cell / 8, cell % 8); }

// Ember's answer, with the out-parameters preset to values it must overwrite.
struct Answer {
  int32_t x;
  int32_t y;
  std::string remark;
};

inline Answer Think(const Board& board, int own, int opp) {
  Answer answer{-7, -9, ""};
  answer.remark = EmberThink(board.data(), opp, own, &answer.x, &answer.y);
  return answer;
}

}  // namespace ember_test
