#pragma once
#include <cstdint>

#include "ember/ember_search.h"

// MinimaxSearch's move and score for a search whose every line ends in a
// finished game (its depth is at least the number of empty squares), found
// by an alpha-beta search: the exact value of a position is unique, so only
// the root must be searched in list order with the list's tie-break.
// `mover` and `waiter` are the discs of `colour`, to move, and of `other`;
// the colours are the codes 1 and 2.  Successor lists are built on the heap
// where more than a few squares are empty; the last few are searched from
// the masks alone.  A failed node allocation leaves the best root move
// searched through so far, as MinimaxSearch's does.
EmberMove ExactSearch(uint64_t mover, uint64_t waiter, uint8_t colour, uint8_t other, int* score);
