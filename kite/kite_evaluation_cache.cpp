#include "kite/kite_evaluation_cache.h"

#include "kite/kite_evaluation.h"

namespace {

// Direct-mapped: a new board takes its slot.  A fixed table, so the search
// allocates nothing; 2^14 slots (384 KiB) hold a four-ply search's leaves.
constexpr int kSlotBits = 14;

struct Slot {
  uint64_t plus;
  uint64_t minus;
  int value;
  uint32_t search;  // the search that stored it
};

Slot slots[1 << kSlotBits];
uint32_t current_search = 1;  // 0 marks a slot never stored

inline uint32_t SlotOf(uint64_t plus, uint64_t minus) {
  const uint64_t mixed = (plus * 0x9E3779B97F4A7C15ULL) ^ (minus * 0xC2B2AE3D27D4EB4FULL);
  return static_cast<uint32_t>(mixed >> (64 - kSlotBits));
}

}  // namespace

int CachedEvaluateDiscs(uint64_t plus, uint64_t minus) {
  Slot& slot = slots[SlotOf(plus, minus)];
  if (slot.search == current_search && slot.plus == plus && slot.minus == minus) {
    return slot.value;
  }
  const int value = EvaluateDiscs(plus, minus);
  slot = {plus, minus, value, current_search};
  return value;
}

void ForgetEvaluations() {
  if (++current_search != 0) return;
  // After 2^32 searches the stamps wrap: clear them once.
  for (Slot& slot : slots) slot.search = 0;
  current_search = 1;
}
