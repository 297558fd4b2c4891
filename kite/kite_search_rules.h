#pragma once
#include <cstdint>

// The rules both of Kite's searches follow: how deep each band of empty
// squares is searched, the bounds a node starts from, the remarks, and the
// benchmark's call counter.  The plain searches (kite_search_reference.h)
// define the answers by these rules; the fast search (kite_search.h) reaches
// the same answers and falls back on the plain one, never the reverse.
// All scores are from the side of colour 1.

constexpr int kEndgameEmpties = 10;  // this many empties or fewer: solve exactly
constexpr int kBaseDepth = 1;        // midgame depth below the root move
constexpr int kDeepeningEmpties = kEndgameEmpties + 18;  // up to here: depth kBaseDepth + 2

constexpr int kMidgameWin = 9999;     // game over inside the midgame search
constexpr int kMidgameWorst = 10000;  // starting best of a midgame node and the root
constexpr int kEndgameWorst = 64;     // starting best of an endgame node

// Shift-JIS remarks.
extern const char kKiteSearchedRemark[];    // ポン!
extern const char kKiteLastSquareRemark[];  // The end!!

#ifdef KITE_COUNT_NODES
// Benchmark builds only: search nodes visited so far (calls of the search
// routines, leaves included).
extern uint64_t KiteSearchCalls;
#define KITE_COUNT_CALL() (++KiteSearchCalls)
#else
#define KITE_COUNT_CALL() ((void)0)
#endif
