#pragma once
// The transposition table of the hashed perft walk: a fixed number of
// buckets chosen when it is made, so the walk's memory is bounded whatever
// the depth.  Counts of positions that do not fit are simply counted again.
#include <cstddef>
#include <cstdint>

namespace game {

struct PerftEntry {
  uint64_t own = 0;  // the position in its least symmetric form
  uint64_t other = 0;
  uint64_t leaves = 0;
  uint32_t depth = 0;  // 0: empty
  uint32_t padding = 0;
};

// Two entries in one cache line: the first keeps the deeper of the counts
// that met there (they save the most work), the second takes the newest.
struct alignas(64) PerftBucket {
  PerftEntry deep;
  PerftEntry recent;
};

class PerftTable {
 public:
  // A table of at most `bytes` (at least one bucket).
  explicit PerftTable(size_t bytes);
  ~PerftTable();
  PerftTable(const PerftTable&) = delete;
  PerftTable& operator=(const PerftTable&) = delete;

  PerftBucket& BucketFor(uint64_t hash) { return buckets_[hash & mask_]; }
  size_t Bytes() const { return (mask_ + 1) * sizeof(PerftBucket); }

 private:
  PerftBucket* buckets_ = nullptr;
  size_t alignment_ = alignof(PerftBucket);
  uint64_t mask_ = 0;
};

}  // namespace game
