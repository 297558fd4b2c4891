#include "kite/kite_solve_table.h"

namespace {

// Direct-mapped and stamped per search, like the evaluation cache: a fixed
// table, so the search allocates nothing.  2^12 slots hold a ten-empties
// solve's nodes from six empty squares up.
constexpr int kSlotBits = 12;

struct Slot {
  uint64_t own;
  uint64_t other;
  uint64_t best;
  int16_t lower;
  int16_t upper;
  uint32_t search;  // the search that stored it
};

Slot slots[1 << kSlotBits];
uint32_t current_search = 1;  // 0 marks a slot never stored

constexpr int kNoBound = 1000;  // beyond every disc difference

inline Slot& SlotOf(uint64_t own, uint64_t other) {
  const uint64_t mixed = (own * 0x9E3779B97F4A7C15ULL) ^ (other * 0xC2B2AE3D27D4EB4FULL);
  return slots[mixed >> (64 - kSlotBits)];
}

}  // namespace

int FindSolved(uint64_t own, uint64_t other, SolvedBounds* bounds) {
  const Slot& slot = SlotOf(own, other);
  if (slot.search != current_search || slot.own != own || slot.other != other) return 0;
  *bounds = {slot.lower, slot.upper, slot.best};
  return 1;
}

void StoreSolved(uint64_t own, uint64_t other, int alpha, int beta, int value, uint64_t best) {
  Slot& slot = SlotOf(own, other);
  if (slot.search != current_search || slot.own != own || slot.other != other) {
    slot = {own, other, 0, -kNoBound, kNoBound, current_search};
  }
  const int16_t bound = static_cast<int16_t>(value);
  if (value <= alpha) {
    // Every move failed low: the best of them says little of the order.
    if (bound < slot.upper) slot.upper = bound;
    return;
  }
  if (value >= beta) {
    if (bound > slot.lower) slot.lower = bound;
  } else {
    slot.lower = bound;
    slot.upper = bound;
  }
  slot.best = best;
}

uint64_t SuggestedMove(uint64_t own, uint64_t other) {
  const Slot& slot = SlotOf(own, other);
  if (slot.search != current_search || slot.own != own || slot.other != other) return 0;
  return slot.best;
}

void SuggestMove(uint64_t own, uint64_t other, uint64_t move) {
  Slot& slot = SlotOf(own, other);
  if (slot.search != current_search || slot.own != own || slot.other != other) {
    slot = {own, other, move, -kNoBound, kNoBound, current_search};
    return;
  }
  slot.best = move;
}

void ForgetSolved() {
  if (++current_search != 0) return;
  for (Slot& slot : slots) slot.search = 0;
  current_search = 1;
}
