// The perft walks for any processor.
#include "game/perft_walk_variants.h"
#include "game/perft_walks.h"

namespace game::perft_walks {

uint64_t PlainPortable(uint64_t own, uint64_t other, int depth) { return Plain(own, other, depth); }

uint64_t HashedPortable(uint64_t own, uint64_t other, int depth, PerftTable& table) {
  return Hashed(own, other, depth, table);
}

}  // namespace game::perft_walks
