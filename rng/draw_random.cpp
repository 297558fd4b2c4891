/*
 * Each draw steps the state that seeding overwrites.
 */
#include "draw_random.h"

namespace {
thread_local uint32_t random_state = 1;
}

int DrawRandom() {
  random_state = random_state * 214013u + 2531011u;
  // State 1 becomes 2745024, so the first draw is 41.
  return static_cast<int>((random_state >> 16) & 0x7FFFu);
}

void SeedRandom(uint32_t seed) { random_state = seed; }
