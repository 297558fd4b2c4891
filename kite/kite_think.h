#pragma once

// Kite's answer to a PositionString, as its RvsThink export gives it.
const char* KiteThink(const char* position_string);

// The reply's score: the search's integer times the single-precision 0.01,
// rounded once to single precision (123 gives 1.23f, 9999 gives 99.989998f).
float KiteReplyScore(int score);

// The display name returned by RvsInfo (Shift-JIS).
extern const char kKiteName[];
