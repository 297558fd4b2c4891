#pragma once
// The perft walks compiled for two instruction sets: any processor, and
// x86-64 with AVX2, popcnt, lzcnt and bmi, which game_perft picks when the
// processor has them.
#include <cstdint>

#include "game/perft_table.h"

namespace game::perft_walks {

uint64_t PlainPortable(uint64_t own, uint64_t other, int depth);
uint64_t HashedPortable(uint64_t own, uint64_t other, int depth, PerftTable& table);

#if defined(GAME_PERFT_AVX2)
// The processor has AVX2, popcnt, lzcnt and bmi.
bool CanRunAvx2();
uint64_t PlainAvx2(uint64_t own, uint64_t other, int depth);
uint64_t HashedAvx2(uint64_t own, uint64_t other, int depth, PerftTable& table);
#endif

}  // namespace game::perft_walks
