#pragma once
#include <cstdint>

#include "rvs/rvs_board.h"

// Kite's static evaluation of an RvsBoard from the side of colour 1.
//
// A fixed sequence of passes over module-level work arrays:
//   MarkLines      marks exposed discs, frontier counts and capture weights
//   ScoreCorners   corner and edge terms into CornerScore
//   GradeSquares   capture weights become grades and mobility crowds; settled
//                  discs; frontier values of exposed discs
//   SumMobility, SpreadFrontier, SumFrontier
// EvaluatePosition runs them all and forms the weighted sum.
//
// Every work-array cell is an 8-bit two's-complement value: additions wrap
// and every reader takes the cell as signed.  Nothing here is re-entrant.

// Mark bits of a disc's Marks cell; the rest of the cell is its frontier
// count (8 per exposed side along a row or column, 4 along a diagonal).
constexpr int8_t MARK_OPEN = 1;
constexpr int8_t MARK_ATTACKABLE = 2;

// Work arrays, indexed like the board.
//   Marks       disc: mark bits + frontier count; empty square: colour 1's
//               capture weight, then (after GradeSquares) its grade.
//   MinusReach  empty square: colour -1's capture weight, then its grade;
//               disc (after GradeSquares): its frontier value or 0.
//   PlusCrowd, MinusCrowd   neighbourhood sums of each colour.
extern int8_t Marks[kRvsBoardCells];
extern int8_t MinusReach[kRvsBoardCells];
extern int8_t PlusCrowd[kRvsBoardCells];
extern int8_t MinusCrowd[kRvsBoardCells];

// Accumulators, cleared by BeginEvaluation.
extern int32_t SettledBalance;
extern int32_t CornerScore;
extern int32_t PlusMobility;
extern int32_t MinusMobility;
extern int32_t PlusFrontier;
extern int32_t MinusFrontier;

// Set by the corner scorers when colour -1 threatens an empty corner.
extern int32_t CornerThreat;

// The board that the passes read.
extern const RvsBoard* EvaluatedBoard;

// Whole evaluation: positive when the position favours colour 1.
int EvaluatePosition(const RvsBoard* board);

// The same evaluation of the board with the discs `plus` of colour 1 and
// `minus` of colour -1 (bit 8 * (row - 1) + column - 1), its line pass done by
// table (MarkLinesByTable).  Equal to EvaluatePosition on every board.
int EvaluateDiscs(uint64_t plus, uint64_t minus);

// The line pass from the discs: the same Marks and MinusReach on every
// playing square as MarkLines (wall cells are 0; no pass reads them), and
// the same cells again in bit order in MarksByBit and MinusReachByBit.
// Leaves PlusCrowd and MinusCrowd alone: GradeSquares writes them whole.
void MarkLinesByTable(uint64_t plus, uint64_t minus);
extern int8_t MarksByBit[64];
extern int8_t MinusReachByBit[64];

// The square terms from MarksByBit and MinusReachByBit as MarkLinesByTable
// leaves them: adds to SettledBalance and the mobility and frontier sums
// what GradeSquares, SumMobility, SpreadFrontier and SumFrontier add.  The
// work arrays by board index are left as they are.
// In SSE2 registers where the target has them, else ScoreSquaresByLoops.
void ScoreSquaresByBit(uint64_t plus, uint64_t minus);
// The same terms by loops of 64 byte lanes: the form for every target.
void ScoreSquaresByLoops(uint64_t plus, uint64_t minus);

// The corner pass from the discs and MarksByBit and MinusReachByBit as
// MarkLinesByTable leaves them: the same CornerScore and CornerThreat as
// ScoreCorners, by a table of every edge's contents.
void ScoreCornersByTable(uint64_t plus, uint64_t minus);

// The steps of EvaluatePosition, in their order.
void BeginEvaluation(const RvsBoard* board);  // board reference, accumulators to 0
void MarkLines();
void ScoreCorners();
void GradeSquares();
void SumMobility();
void SpreadFrontier();
void SumFrontier();
int FinalScore();

// Line pass: clears cells 10..80 of the four work arrays.
void ClearWorkArrays();
// Scans one line from `start` (next to the wall) by `step` until the wall or
// the first empty square after a run other than the leading one.
void ScanLine(int start, int step, int weight, int frontier);

// Corner terms.  `corner` is a corner's board index, `step` leads away from
// it along one edge.
void ScoreCorner(int corner, int a, int b);
int EdgeBehindPlusCorner(int corner, int step);   // corner holds colour 1
int EdgeBehindMinusCorner(int corner, int step);  // corner holds colour -1
int EdgeToPlusCorner(int corner, int step);       // colour 1 could take the corner
int EdgeToMinusCorner(int corner, int step);      // only colour -1 could take it
int CSquarePlus(int corner, int step);            // corner + step holds colour 1
int CSquareMinus(int corner, int step);           // corner + step holds colour -1
