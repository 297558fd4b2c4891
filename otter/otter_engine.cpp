/*
 * Turns a position string into a reply by testing squares in three passes, each reached only when
 * the one before finds nothing. Legality is tested by walking outward from a square, and candidate
 * moves are played on a scratch board, so the parsed position stays unchanged. The remark is drawn
 * separately and does not depend on the move.
 */
#include "otter/otter_engine.h"

#include "rng/draw_random.h"
#include "rvs/rvs_protocol.h"

const char* const OtterRemarks[kOtterRemarkCount] = {
    "\x82\xd3\x82\xc9\x82\xe1",                          // ふにゃ
    "\x82\xad\x82\xa4\x81\x5b\x81\x5b",                  // くうーー
    "\x82\xb1\x82\xb1\x82\xc9\x92\x75\x82\xb1\x82\xa4",  // ここに置こう
    "\x95\x89\x82\xaf\x82\xe9\x82\xa9\x82\xe0",          // 負けるかも
    "\x82\xc7\x82\xa4\x82\xb5\x82\xe6\x82\xa4",          // どうしよう
};

const char kOtterName[] = "Otter";

int IsLegalSquare(const RvsBoard* board, int square, int8_t colour) {
  const int8_t* cells = board->cells;
  if (cells[square] != kEmpty) return 0;
  const int8_t opponent = static_cast<int8_t>(-colour);
  for (int step : kRvsDirections) {
    int p = square + step;
    int run = 0;
    // Six is the longest run that can be bracketed on a line of eight squares.
    while (run < 6 && cells[p] == opponent) {
      ++run;
      p += step;
    }
    if (run > 0 && cells[p] == colour) return 1;
  }
  return 0;
}

namespace {

// The quiet-move pass skips the 2x2 region at each corner.
bool InCornerRegion(int column, int row) {
  const bool edge_column = column <= 2 || column >= 7;
  const bool edge_row = row <= 2 || row >= 7;
  return edge_column && edge_row;
}

// The placed disc counts as well, so a move that turns one disc gives 2.
int ChangedCells(const RvsBoard* before, const RvsBoard* after) {
  int changed = 0;
  for (int i = 0; i < kRvsBoardCells; ++i) changed += before->cells[i] != after->cells[i];
  return changed;
}

}  // namespace

int OtterChooseSquare(const RvsBoard* position, int8_t side, int* column, int* row) {
  static constexpr int kCorners[4][2] = {{1, 1}, {1, 8}, {8, 1}, {8, 8}};  // A1, A8, H1, H8
  for (const auto& corner : kCorners) {
    if (IsLegalSquare(position, RvsSquareIndex(corner[0], corner[1]), side)) {
      *column = corner[0];
      *row = corner[1];
      return 1;
    }
  }

  // Larger than any possible count of changed cells, so the first legal square is accepted and an
  // untouched value means none was found.
  constexpr int kNoMoveYet = 100;
  int smallest_change = kNoMoveYet;
  RvsBoard trial;
  for (int c = 1; c <= 8; ++c) {
    for (int r = 1; r <= 8; ++r) {
      if (InCornerRegion(c, r)) continue;
      const int square = RvsSquareIndex(c, r);
      if (!IsLegalSquare(position, square, side)) continue;
      PlayMove(position, &trial, square, side);
      const int changed = ChangedCells(position, &trial);
      // Ties go to the square visited last.
      if (changed <= smallest_change) {
        smallest_change = changed;
        *column = c;
        *row = r;
      }
    }
  }
  if (smallest_change != kNoMoveYet) return 1;

  // Corners and quiet squares are ruled out by now, so only squares beside a corner can match. The
  // loop runs on after a hit: with B1 and G8 legal, G8 wins.
  int found = 0;
  for (int c = 1; c <= 8; ++c) {
    for (int r = 1; r <= 8; ++r) {
      if (IsLegalSquare(position, RvsSquareIndex(c, r), side)) {
        *column = c;
        *row = r;
        found = 1;
      }
    }
  }
  return found;
}

const char* OtterThink(const char* position_string) {
  int8_t side;
  RvsBoard position;
  if (!ParsePositionString(position_string, &side, &position)) return FormatRejectedReply();

  // No legal square: column -1 ("?") and row 0.
  int column = -1;
  int row = 0;
  // The result can be ignored because column and row are written only when a legal square is
  // found.
  OtterChooseSquare(&position, side, &column, &row);
  const char* remark = OtterRemarks[DrawRandom() % kOtterRemarkCount];
  return FormatMoveReply(column, row, remark, 0.0f);
}
