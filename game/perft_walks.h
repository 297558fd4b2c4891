#pragma once
// The perft walks themselves.  Included by the files that compile them for a
// given instruction set (perft_walks_*.cpp); everything here is `static` so
// that each of those files keeps its own copy.
//
// A pass is a ply: a side without a move hands the turn over, and a game
// that ends (neither side can move) is one leaf whatever depth is left.  The
// count of a node therefore depends on the discs, the side to move and the
// depth only, which is what lets the hashed walk share counts between
// transpositions.
#include <bit>
#include <cstdint>

#include "game/bitboard_moves.h"
#include "game/perft_table.h"

namespace game::perft_walks {

// A position as the table keys it.
struct SymmetricKey {
  uint64_t own;
  uint64_t other;
};

// Rows reversed (rank 1 <-> 8).
[[gnu::always_inline]] static inline uint64_t FlipRows(uint64_t b) { return __builtin_bswap64(b); }

// Columns reversed (a <-> h).
[[gnu::always_inline]] static inline uint64_t FlipColumns(uint64_t b) {
  b = ((b >> 1) & 0x5555555555555555ull) | ((b & 0x5555555555555555ull) << 1);
  b = ((b >> 2) & 0x3333333333333333ull) | ((b & 0x3333333333333333ull) << 2);
  return ((b >> 4) & 0x0F0F0F0F0F0F0F0Full) | ((b & 0x0F0F0F0F0F0F0F0Full) << 4);
}

// Mirrored in the a1-h8 diagonal (column and row swapped).
[[gnu::always_inline]] static inline uint64_t FlipDiagonal(uint64_t b) {
  uint64_t t = 0x0F0F0F0F00000000ull & (b ^ (b << 28));
  b ^= t ^ (t >> 28);
  t = 0x3333000033330000ull & (b ^ (b << 14));
  b ^= t ^ (t >> 14);
  t = 0x5500550055005500ull & (b ^ (b << 7));
  return b ^ t ^ (t >> 7);
}

// The least of the eight images of (own, other) under the board's symmetries.
[[gnu::always_inline]] static inline SymmetricKey LeastSymmetricForm(uint64_t own, uint64_t other) {
  SymmetricKey least{own, other};
  auto consider = [&](uint64_t o, uint64_t t) {
    if (o < least.own || (o == least.own && t < least.other)) least = {o, t};
  };
  const uint64_t own_rows = FlipRows(own), other_rows = FlipRows(other);
  const uint64_t own_columns = FlipColumns(own), other_columns = FlipColumns(other);
  const uint64_t own_both = FlipRows(own_columns), other_both = FlipRows(other_columns);
  consider(own_rows, other_rows);
  consider(own_columns, other_columns);
  consider(own_both, other_both);
  consider(FlipDiagonal(own), FlipDiagonal(other));
  consider(FlipDiagonal(own_rows), FlipDiagonal(other_rows));
  consider(FlipDiagonal(own_columns), FlipDiagonal(other_columns));
  consider(FlipDiagonal(own_both), FlipDiagonal(other_both));
  return least;
}

[[gnu::always_inline]] static inline uint64_t Hash(const SymmetricKey& key, int depth) {
  uint64_t h = key.own * 0x9E3779B97F4A7C15ull;
  h ^= (key.other + static_cast<uint64_t>(depth)) * 0xC2B2AE3D27D4EB4Full;
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  return h ^ (h >> 32);
}

[[gnu::always_inline]] static inline bool Matches(const PerftEntry& e, const SymmetricKey& key,
                                                  int depth) {
  return e.depth == static_cast<uint32_t>(depth) && e.own == key.own && e.other == key.other;
}

static inline bool Find(PerftTable& table, const SymmetricKey& key, int depth, uint64_t* leaves) {
  const PerftBucket& bucket = table.BucketFor(Hash(key, depth));
  if (Matches(bucket.deep, key, depth)) {
    *leaves = bucket.deep.leaves;
    return true;
  }
  if (Matches(bucket.recent, key, depth)) {
    *leaves = bucket.recent.leaves;
    return true;
  }
  return false;
}

static inline void Store(PerftTable& table, const SymmetricKey& key, int depth, uint64_t leaves) {
  PerftBucket& bucket = table.BucketFor(Hash(key, depth));
  const PerftEntry entry{key.own, key.other, leaves, static_cast<uint32_t>(depth), 0};
  if (entry.depth >= bucket.deep.depth) {
    if (bucket.deep.depth) bucket.recent = bucket.deep;
    bucket.deep = entry;
  } else {
    bucket.recent = entry;
  }
}

// Leaves one ply below a position whose side to move has `moves`: a side
// without a move still makes one leaf (its pass, or the end of the game).
[[gnu::always_inline]] static inline uint64_t LastPly(uint64_t moves) {
  return moves ? static_cast<uint64_t>(std::popcount(moves)) : 1;
}

// Leaves two plies below (own, other), whose moves are `moves` (not 0).
[[gnu::always_inline]] static inline uint64_t LastTwoPlies(uint64_t own, uint64_t other,
                                                           uint64_t moves) {
  uint64_t leaves = 0;
  do {
    const int square = std::countr_zero(moves);
    moves &= moves - 1;
    const uint64_t flips = bitboard::Flips(own, other, square);
    leaves += LastPly(bitboard::Moves(other & ~flips, own | flips | (uint64_t{1} << square)));
  } while (moves);
  return leaves;
}

// Leaves `depth` (>= 1) plies below `own` to move against `other`.
static uint64_t Plain(uint64_t own, uint64_t other, int depth) {
  uint64_t moves = bitboard::Moves(own, other);
  if (depth == 1) return LastPly(moves);
  if (!moves) {
    if (!bitboard::Moves(other, own)) return 1;  // the game is over
    return Plain(other, own, depth - 1);
  }
  if (depth == 2) return LastTwoPlies(own, other, moves);
  uint64_t leaves = 0;
  do {
    const int square = std::countr_zero(moves);
    moves &= moves - 1;
    const uint64_t flips = bitboard::Flips(own, other, square);
    leaves += Plain(other & ~flips, own | flips | (uint64_t{1} << square), depth - 1);
  } while (moves);
  return leaves;
}

// Plain for the given depth, with the counts of nodes `kFirstHashedDepth`
// or more plies above the leaves kept in `table` (nearer the leaves a look-up
// costs more than walking: measured, 2 and 3 plies are slower).  Positions are
// looked up in their least form under the board's eight symmetries, which all
// have the same count.
constexpr int kFirstHashedDepth = 4;

static uint64_t Hashed(uint64_t own, uint64_t other, int depth, PerftTable& table) {
  if (depth < kFirstHashedDepth) return Plain(own, other, depth);
  const SymmetricKey key = LeastSymmetricForm(own, other);
  uint64_t leaves = 0;
  if (Find(table, key, depth, &leaves)) return leaves;
  uint64_t moves = bitboard::Moves(own, other);
  if (!moves) {
    leaves = bitboard::Moves(other, own) ? Hashed(other, own, depth - 1, table) : 1;
  } else {
    do {
      const int square = std::countr_zero(moves);
      moves &= moves - 1;
      const uint64_t flips = bitboard::Flips(own, other, square);
      leaves += Hashed(other & ~flips, own | flips | (uint64_t{1} << square), depth - 1, table);
    } while (moves);
  }
  Store(table, key, depth, leaves);
  return leaves;
}

}  // namespace game::perft_walks
