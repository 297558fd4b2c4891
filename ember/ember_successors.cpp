/*
 * Turns a position into a linked list of heap nodes, one per legal move, each with the board after
 * it. One builder reads a cell array and finds the legal squares itself; the other trusts a given
 * mask and also returns the next ply's masks. Both share one allocator and release partial lists
 * on failure, so the caller has a list to free only after a positive count.
 */
#include "ember/ember_successors.h"

#include <bit>
#include <cstdlib>
#include <cstring>

#include "ember/ember_instrumentation.h"
#include "ember/ember_masks.h"

#if defined(EMBER_ALLOCATION_HOOK)
namespace {
// Negative means no limit, and 0 refuses every allocation; a positive value counts down, so 2
// allows two nodes and then fails.
int64_t allocations_left = -1;
}
void FailEmberAllocationsAfter(int64_t count) { allocations_left = count; }
#endif

#if defined(EMBER_NODE_COUNTERS)
EmberNodeCounters EmberCounters = {};
void ResetEmberNodeCounters() { EmberCounters = {}; }
#endif

SuccessorNode* AllocateSuccessorNode() {
#if defined(EMBER_ALLOCATION_HOOK)
  if (allocations_left == 0) return nullptr;
  if (allocations_left > 0) --allocations_left;
#endif
  SuccessorNode* node = static_cast<SuccessorNode*>(std::malloc(sizeof(SuccessorNode)));
#if defined(EMBER_NODE_COUNTERS)
  if (node) {
    ++EmberCounters.built;
    if (++EmberCounters.live > EmberCounters.peak_live)
      EmberCounters.peak_live = EmberCounters.live;
  }
#endif
  return node;
}

namespace {

void ReleaseNode(SuccessorNode* node) {
#if defined(EMBER_NODE_COUNTERS)
  --EmberCounters.live;
#endif
  std::free(node);
}

}  // namespace

int BuildSuccessors(const uint8_t* board, uint8_t colour, SuccessorNode** head) {
  SuccessorNode* list = nullptr;
  int count = 0;
  // Legal squares in increasing cell index: a1, a2, ..., a8, b1, ..., h8.
  for (uint64_t moves = LegalSquares(board, ReadCellMasks(board), colour); moves;
       moves &= moves - 1) {
    const int cell = std::countr_zero(moves);
    SuccessorNode* node = AllocateSuccessorNode();
    if (!node) {
      FreeSuccessors(list);
      *head = nullptr;
      return -1;
    }
    std::memcpy(node->board, board, kEmberCells);
    MakeMove(node->board, cell / 8, cell % 8, colour);
    node->x = cell / 8;
    node->y = cell % 8;
    // Head insertion puts the smallest cell last, so MinimaxSearch, where a later equal value
    // replaces an earlier one, settles ties on it.
    node->next = list;
    list = node;
    ++count;
  }
  *head = list;
  return count;
}

void FreeSuccessors(SuccessorNode* head) {
  while (head) {
    // The link must be read before the node holding it is freed.
    SuccessorNode* next = head->next;
    ReleaseNode(head);
    head = next;
  }
}

int BuildSuccessorsFromMasks(uint64_t mover, uint64_t waiter, uint8_t colour, uint8_t other,
                             uint64_t legal, SuccessorNode** head, uint64_t* child_mover,
                             uint64_t* child_waiter) {
  SuccessorNode* list = nullptr;
  int count = 0;
  for (uint64_t rest = legal; rest; rest &= rest - 1) {
    const int cell = std::countr_zero(rest);
    SuccessorNode* node = AllocateSuccessorNode();
    if (!node) {
      FreeSuccessors(list);
      *head = nullptr;
      return -1;
    }
    const uint64_t flips = FlipMask(mover, waiter, cell);
    const uint64_t turned = mover | flips | (1ull << cell);
    // The sides swap for the next ply. Entries follow build order while the list runs backwards:
    // of three nodes, the head matches child_mover[2]. Both arrays need room for one entry per bit
    // of legal.
    child_mover[count] = waiter & ~flips;
    child_waiter[count] = turned;
    ++count;
    WriteCells(node->board, turned, colour, waiter & ~flips, other);
    node->x = cell / 8;
    node->y = cell % 8;
    node->next = list;
    list = node;
  }
  *head = list;
  return count;
}
