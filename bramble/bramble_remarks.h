#pragma once
// Bramble's remarks, Shift-JIS, and the choice of one by the final score.

enum BrambleRemark {
  kRemarkWinning,        // 勝勢だ(^_^)
  kRemarkClearlyAhead,   // 優勢です...
  kRemarkAhead,          // 有利です
  kRemarkEven,           // 互角だよ
  kRemarkBehind,         // 不利です
  kRemarkClearlyBehind,  // 劣勢です...
  kRemarkLosing,         // 敗勢です(~o~;)
  kRemarkOnlySquare,     // ここしかおけないね
  kRemarkCount
};

extern const char* const BrambleRemarks[kRemarkCount];

// The remark for the best score of a midgame search.
BrambleRemark MidgameRemark(int best);

// The remark for the best final disc balance of an endgame search.
BrambleRemark EndgameRemark(int best);
