/*
 * Holds the single definitions of the shared remarks and benchmark call counter.
 */
#include "kite/kite_search_rules.h"

#ifdef KITE_COUNT_NODES
uint64_t KiteSearchCalls = 0;
#endif

// ポン!
const char kKiteSearchedRemark[] = "\x83\x7c\x83\x93!";
const char kKiteLastSquareRemark[] = "The end!!";
