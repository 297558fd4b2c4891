#include "game/perft_table.h"

#include <algorithm>
#include <bit>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace game {

PerftTable::PerftTable(size_t bytes) {
  const size_t buckets = std::bit_floor(std::max<size_t>(bytes / sizeof(PerftBucket), 1));
  const size_t size = buckets * sizeof(PerftBucket);
  // Large tables on 2 MiB boundaries so that they can live on large pages:
  // far fewer page faults while the table is cleared and filled.
  constexpr size_t kLargePage = size_t{2} << 20;
  alignment_ = size >= kLargePage ? kLargePage : alignof(PerftBucket);
  // operator new rather than std::aligned_alloc, which the Windows C library lacks.
  buckets_ = static_cast<PerftBucket*>(::operator new(size, std::align_val_t(alignment_)));
#if defined(__linux__)
  madvise(buckets_, size, MADV_HUGEPAGE);
#endif
  for (size_t i = 0; i < buckets; ++i) new (&buckets_[i]) PerftBucket();
  mask_ = buckets - 1;
}

PerftTable::~PerftTable() { ::operator delete(buckets_, std::align_val_t(alignment_)); }

}  // namespace game
