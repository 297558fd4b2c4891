// The evaluation's shared working data: zeroed at load, reused by every
// evaluation.  Each pass clears or overwrites what it reads first.
#include "kite/kite_evaluation.h"

int8_t Marks[kRvsBoardCells];
int8_t MinusReach[kRvsBoardCells];
int8_t PlusCrowd[kRvsBoardCells];
int8_t MinusCrowd[kRvsBoardCells];

int32_t SettledBalance;
int32_t CornerScore;
int32_t PlusMobility;
int32_t MinusMobility;
int32_t PlusFrontier;
int32_t MinusFrontier;
int32_t CornerThreat;

const RvsBoard* EvaluatedBoard;

void BeginEvaluation(const RvsBoard* board) {
  EvaluatedBoard = board;
  SettledBalance = 0;
  CornerScore = 0;
  PlusMobility = 0;
  MinusMobility = 0;
  PlusFrontier = 0;
  MinusFrontier = 0;
}
