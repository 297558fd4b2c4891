/*
 * Turns a search's best score into an index of the remark table, midgame scores by bands and
 * endgame balances by sign. The strings must stay in the enum's order.
 */
#include "bramble/bramble_remarks.h"

const char* const BrambleRemarks[kRemarkCount] = {
    "\x8f\x9f\x90\xa8\x82\xbe\x28\x5e\x5f\x5e\x29",              // 勝勢だ(^_^)
    "\x97\x44\x90\xa8\x82\xc5\x82\xb7\x2e\x2e\x2e",              // 優勢です...
    "\x97\x4c\x97\x98\x82\xc5\x82\xb7",                          // 有利です
    "\x8c\xdd\x8a\x70\x82\xbe\x82\xe6",                          // 互角だよ
    "\x95\x73\x97\x98\x82\xc5\x82\xb7",                          // 不利です
    "\x97\xf2\x90\xa8\x82\xc5\x82\xb7\x2e\x2e\x2e",              // 劣勢です...
    "\x94\x73\x90\xa8\x82\xc5\x82\xb7\x28\x7e\x6f\x7e\x3b\x29",  // 敗勢です(~o~;)
    "\x82\xb1\x82\xb1\x82\xb5\x82\xa9\x82\xa8\x82\xaf\x82\xc8\x82\xa2\x82\xcb",  // ここしかおけないね
};

// The outer limits are uneven: -101 is already losing, but winning starts only at 201.
BrambleRemark MidgameRemark(int best) {
  if (best < -100) return kRemarkLosing;
  if (best <= -51) return kRemarkClearlyBehind;
  if (best <= -21) return kRemarkBehind;
  if (best <= 20) return kRemarkEven;
  if (best <= 50) return kRemarkAhead;
  if (best <= 200) return kRemarkClearlyAhead;
  return kRemarkWinning;
}

// Only the sign counts, since win/loss solving leaves the margin inexact; a root without legal
// moves gives -30000, so losing.
BrambleRemark EndgameRemark(int best) {
  if (best < 0) return kRemarkLosing;
  if (best == 0) return kRemarkEven;
  return kRemarkWinning;
}
