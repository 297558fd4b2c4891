#include "game/game_perft.h"

#if defined(GAME_PERFT_AVX2)
#include <cpuid.h>
#endif

#include "game/perft_table.h"
#include "game/perft_walk_variants.h"

namespace game {

#if defined(GAME_PERFT_AVX2)
namespace {
// LZCNT is CPUID 0x80000001, ECX bit 5; asked directly because clang's
// __builtin_cpu_supports does not know the name.
bool HasLzcnt() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  return __get_cpuid(0x80000001, &eax, &ebx, &ecx, &edx) && (ecx & (1u << 5));
}
}  // namespace

bool perft_walks::CanRunAvx2() {
  static const bool can = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") &&
                          __builtin_cpu_supports("bmi") && HasLzcnt();
  return can;
}
#endif

uint64_t Perft(const Position& p, int depth) {
  if (depth <= 0) return 1;
#if defined(GAME_PERFT_AVX2)
  if (perft_walks::CanRunAvx2()) return perft_walks::PlainAvx2(p.Own(), p.Other(), depth);
#endif
  return perft_walks::PlainPortable(p.Own(), p.Other(), depth);
}

uint64_t HashedPerft(const Position& p, int depth, size_t table_bytes) {
  if (depth <= 0) return 1;
  PerftTable table(table_bytes);
#if defined(GAME_PERFT_AVX2)
  if (perft_walks::CanRunAvx2()) {
    return perft_walks::HashedAvx2(p.Own(), p.Other(), depth, table);
  }
#endif
  return perft_walks::HashedPortable(p.Own(), p.Other(), depth, table);
}

size_t DefaultPerftTableBytes(int depth) {
  // The positions worth keeping grow about sevenfold a ply, but up to depth
  // 14 a larger table than these saves no walking time, while faulting in
  // its pages costs system time (perft 13: 0.8 s more with 1 GiB than with
  // 256 MiB).  From depth 15 on the large table walks faster.
  constexpr size_t kMiB = size_t{1} << 20;
  if (depth <= 11) return 16 * kMiB;
  if (depth == 12) return 64 * kMiB;
  if (depth <= 14) return 256 * kMiB;
  return 1024 * kMiB;
}

}  // namespace game
