// The perft walks compiled with popcnt, lzcnt, bmi and AVX2 (see CMakeLists.txt);
// only called when the processor has them.
#include "game/perft_walk_variants.h"
#include "game/perft_walks.h"

namespace game::perft_walks {

uint64_t PlainAvx2(uint64_t own, uint64_t other, int depth) { return Plain(own, other, depth); }

uint64_t HashedAvx2(uint64_t own, uint64_t other, int depth, PerftTable& table) {
  return Hashed(own, other, depth, table);
}

}  // namespace game::perft_walks
