#pragma once
// What ScanLine leaves on one line, from the line's contents alone: the line
// pass by table and the corner pass by table are both built from it.
#include <array>
#include <cstdint>

namespace kite {

constexpr int kLineWall = 100;

// Bits of a square's share of a line.
constexpr uint8_t kOpenBit = 1;
constexpr uint8_t kAttackableBit = 2;
constexpr uint8_t kFrontierUnit = 4;  // bits 2-3: how many times the frontier count grows
constexpr uint8_t kPlusReachBit = 16;
constexpr uint8_t kMinusReachBit = 32;

// ScanLine on a line of `length` squares (0 empty, 1 and -1 discs) with walls
// beyond both ends; additions to the walls are dropped.
constexpr uint64_t ScanShares(const int (&cells)[8], int length) {
  uint8_t share[8] = {};
  const auto at = [&](int p) { return p < 0 || p >= length ? kLineWall : cells[p]; };
  const auto add_frontier = [&](int p) {
    if (p >= 0 && p < length) share[p] = static_cast<uint8_t>(share[p] + kFrontierUnit);
  };
  const auto mark = [&](int from, int to_excluded, uint8_t bits) {
    for (int p = from; p < to_excluded; ++p) share[p] |= bits;
  };
  const auto reach = [&](int run_colour, int p) {
    share[p] |= run_colour == -1 ? kPlusReachBit : kMinusReachBit;
  };

  int p = 0;
  int previous = 0;
  const int first = at(0);
  if (first != 0) {
    do ++p;
    while (at(p) == first);
    previous = first;
  }
  bool ended = false;
  if (at(p) == 0) {
    add_frontier(p - 1);
    do ++p;
    while (at(p) == 0);
    add_frontier(p);
    previous = 0;
  }
  for (;;) {
    const int colour = at(p);
    if (colour == kLineWall) {
      ended = true;
      break;
    }
    const int head = p;
    do ++p;
    while (at(p) == colour);
    const int next = at(p);
    if (next == kLineWall) {
      ended = true;
      break;
    }
    if (previous == 0) {
      if (next != 0) {
        mark(head, p, kOpenBit | kAttackableBit);
        reach(colour, head - 1);
        previous = colour;
        continue;
      }
      mark(head, p, kOpenBit);
      break;
    }
    if (next == 0) {
      mark(head, p, kOpenBit | kAttackableBit);
      reach(colour, p);
      break;
    }
    previous = colour;
  }
  if (!ended) add_frontier(p - 1);

  uint64_t word = 0;
  for (int i = 0; i < 8; ++i) word |= static_cast<uint64_t>(share[i]) << (8 * i);
  return word;
}

// Base-3 number of a line's squares from the bits of its colour 1 and colour
// -1 discs (bit i: square i of the line).
inline constexpr std::array<uint16_t, 256> kBase3 = [] {
  std::array<uint16_t, 256> table{};
  for (int bits = 0; bits < 256; ++bits) {
    int value = 0;
    for (int i = 7; i >= 0; --i) value = value * 3 + ((bits >> i) & 1);
    table[bits] = static_cast<uint16_t>(value);
  }
  return table;
}();

// A line's base-3 number: digit i is 0 empty, 1 colour 1, 2 colour -1 on
// square i.
inline unsigned LineCode(unsigned plus_bits, unsigned minus_bits) {
  return kBase3[plus_bits] + 2u * kBase3[minus_bits];
}

}  // namespace kite
