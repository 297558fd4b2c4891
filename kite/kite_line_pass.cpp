// The line pass: marks the discs that empty squares expose along rows,
// columns and diagonals, counts their exposed sides, and sums for every empty
// square the lines along which each colour could capture there.
#include <cstring>

#include "kite/kite_evaluation.h"

namespace {

// Adds to an 8-bit cell with two's-complement wrap-around.
inline void AddTo(int8_t* cell, int amount) { *cell = static_cast<int8_t>(*cell + amount); }

// Colour 1 can capture a run of colour -1 at `square`, and the other way round.
inline void GiveReach(int8_t run_colour, int square, int weight) {
  AddTo(run_colour == -1 ? &Marks[square] : &MinusReach[square], weight);
}

inline void SetMarks(int from, int to_excluded, int step, int8_t bits) {
  for (int p = from; p != to_excluded; p += step) Marks[p] |= bits;
}

}  // namespace

void ClearWorkArrays() {
  // Cells 0..9 and 81..90 only ever receive additions that nobody reads.
  std::memset(Marks + 10, 0, 71);
  std::memset(MinusReach + 10, 0, 71);
  std::memset(PlusCrowd + 10, 0, 71);
  std::memset(MinusCrowd + 10, 0, 71);
}

void ScanLine(int start, int step, int weight, int frontier) {
  const int8_t* cells = EvaluatedBoard->cells;
  int p = start;
  int8_t previous = kEmpty;  // what lies before the current run: empty or a colour

  const int8_t first = cells[p];
  if (first != kEmpty) {
    // The leading run touches the wall: it gets no marks.
    do p += step;
    while (cells[p] == first);
    previous = first;
  }
  if (cells[p] == kEmpty) {
    AddTo(&Marks[p - step], frontier);
    do p += step;
    while (cells[p] == kEmpty);
    AddTo(&Marks[p], frontier);
    previous = kEmpty;
  }

  for (;;) {
    const int8_t colour = cells[p];
    if (colour == kWall) return;
    const int head = p;
    do p += step;
    while (cells[p] == colour);
    const int8_t next = cells[p];
    if (next == kWall) return;  // a run that touches the wall is not marked
    if (previous == kEmpty) {
      if (next != kEmpty) {
        SetMarks(head, p, step, MARK_OPEN | MARK_ATTACKABLE);
        GiveReach(colour, head - step, weight);
        previous = colour;
        continue;
      }
      SetMarks(head, p, step, MARK_OPEN);
      break;
    }
    if (next == kEmpty) {
      SetMarks(head, p, step, MARK_OPEN | MARK_ATTACKABLE);
      GiveReach(colour, p, weight);
      break;
    }
    previous = colour;
  }
  // The run's last disc borders the empty stretch at p; the line ends here.
  AddTo(&Marks[p - step], frontier);
}

void MarkLines() {
  ClearWorkArrays();
  for (int start = 10; start <= 73; start += 9) ScanLine(start, 1, 1, 8);  // rows
  for (int start = 10; start <= 17; ++start) ScanLine(start, 9, 1, 8);     // columns
  static constexpr int kDownRight[11] = {15, 14, 13, 12, 11, 10, 19, 28, 37, 46, 55};
  for (int start : kDownRight) ScanLine(start, 10, 2, 4);
  static constexpr int kDownLeft[11] = {12, 13, 14, 15, 16, 17, 26, 35, 44, 53, 62};
  for (int start : kDownLeft) ScanLine(start, 8, 2, 4);
}
