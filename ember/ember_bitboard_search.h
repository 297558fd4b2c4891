#pragma once
#include <cstdint>

#include "ember/ember_search.h"

// MinimaxSearch with the boards also held as two bit masks, so that moves,
// flips and game ends are found without reading the cells.  It builds,
// links, searches and frees the same successor nodes in the same order as
// MinimaxSearch (the same boards in them, the same failure at the same
// allocation) and gives the same move and score.  Boards with cells or
// colours other than the codes 1 and 2 (and empty) go to MinimaxSearch.
EmberMove BitboardMinimaxSearch(const uint8_t* board, uint8_t colour, int depth, int* score);
