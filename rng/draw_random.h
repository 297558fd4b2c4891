#pragma once
#include <cstdint>

// The engines' random generator: a 32-bit linear congruential generator with
// one state per calling thread.  Every thread starts at state 1.  Each plug-in
// links its own copy, so each library has its own states.

// Advances the calling thread's state and returns a number from 0 to 32767.
int DrawRandom();

// Sets the calling thread's state.
void SeedRandom(uint32_t seed);
