#pragma once
// What the test and benchmark builds of the engine add to the node
// allocation.  The shipped plug-in is built without either, so its
// allocation is a plain malloc.
#include <cstdint>

#if defined(EMBER_ALLOCATION_HOOK)
// Lets the next `count` node allocations succeed and fails every one after
// them; a negative count never fails (the default).
void FailEmberAllocationsAfter(int64_t count);
#endif

#if defined(EMBER_NODE_COUNTERS)
struct EmberNodeCounters {
  uint64_t built;     // nodes allocated
  int64_t live;       // nodes allocated and not yet freed
  int64_t peak_live;  // largest `live` since the last reset
  // The last exact search's root: `built` as each root move's search began,
  // in list order, so that a test can make an allocation fail inside a given
  // root move's subtree.
  uint64_t built_before_root_move[64];
  int root_moves_begun;
};
extern EmberNodeCounters EmberCounters;
void ResetEmberNodeCounters();
#endif
