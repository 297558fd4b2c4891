#include "ember/ember_evaluate.h"

#include "ember/ember_colours.h"
#include "ember/ember_masks.h"

namespace {

constexpr int Cell(int x, int y) { return 8 * x + y; }

// Each corner with the square diagonally next to it.
constexpr int kCorners[4] = {Cell(0, 0), Cell(0, 7), Cell(7, 0), Cell(7, 7)};
constexpr int kXSquares[4] = {Cell(1, 1), Cell(1, 6), Cell(6, 1), Cell(6, 6)};

// The two edges from each corner, as the step of the cell index.
constexpr int kEdgeSteps[4][2] = {
    {8, 1},    // a1 towards h1, a1 towards a8
    {8, -1},   // a8 towards h8, a8 towards a1
    {1, -8},   // h1 towards h8, h1 towards a1
    {-8, -1},  // h8 towards a8, h8 towards h1
};

// -2 for every square where the opponent can play, +1 for every other square
// where the own colour can.
int Mobility(const uint8_t* board, const EmberCellMasks& masks, uint8_t own, uint8_t opp) {
  const uint64_t theirs = LegalSquares(board, masks, opp);
  const uint64_t mine = LegalSquares(board, masks, own) & ~theirs;
  return CountBits(mine) - 2 * CountBits(theirs);
}

int EdgeRun(const uint8_t* board, int corner, int step) {
  const uint8_t colour = board[corner];
  int run = 0;
  for (int cell = corner; run < 8 && board[cell] == colour; cell += step) ++run;
  return run;
}

}  // namespace

int32_t EvaluateNode(const SuccessorNode* node) {
  const uint8_t* board = node->board;
  const uint8_t own = EmberOwnColour;
  const uint8_t opp = EmberOpponentColour;

  const EmberCellMasks masks = ReadCellMasks(board);
  const int mobility = Mobility(board, masks, own, opp);

  int discs = CountBits(ColourMask(board, masks, own));
  if (discs <= 1) discs = -999;

  int x_squares = 0;
  int edges = 0;
  int corners = 0;
  for (int i = 0; i < 4; ++i) {
    const uint8_t corner = board[kCorners[i]];
    if (corner == 0) {
      if (board[kXSquares[i]] == own) x_squares -= 2;
      if (board[kXSquares[i]] == opp) x_squares += 2;
    }
    // An empty corner has runs of 0.
    const int runs = corner == 0 ? 0
                                 : EdgeRun(board, kCorners[i], kEdgeSteps[i][0]) +
                                       EdgeRun(board, kCorners[i], kEdgeSteps[i][1]);
    if (corner == own) {
      edges += runs;
      corners += 1;
    }
    if (corner == opp) {
      edges -= runs;
      corners -= 1;
    }
  }
  return mobility + discs + 10 * x_squares + 50 * edges + 50 * corners + 10;
}
