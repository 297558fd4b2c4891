// The whole evaluation: every pass in its order, then the weighted sum.
#include "kite/kite_evaluation.h"

int FinalScore() {
  return PlusMobility - MinusMobility + MinusFrontier - PlusFrontier + 25 * CornerScore +
         100 * SettledBalance;
}

int EvaluatePosition(const RvsBoard* board) {
  BeginEvaluation(board);
  MarkLines();
  ScoreCorners();
  GradeSquares();
  SumMobility();
  SpreadFrontier();
  SumFrontier();
  return FinalScore();
}
