#pragma once
#include <cstdint>

#include "ember/ember_search.h"

// One root move and the score Ember's search gives it (MinimaxSearch's units).
struct EmberMoveScore {
  EmberMove move;
  int score;
};

// The score EmberThink's search gives each legal move of `own_colour`: the
// move's successor searched as MinimaxSearch searches the root's successors,
// to the depth EmberThink chooses (EmberSearchDepth).  Sets the colours as
// EmberThink does.  The highest score is EmberThink's, and the move with the
// smallest cell index among those with it is EmberThink's move.  Writes the
// moves in cell index order and returns their number (0 with no legal move),
// or -1 when a node could not be allocated.  `scores` holds 64.
int EmberMoveScores(const uint8_t* board, int32_t opponent_colour, int32_t own_colour,
                    EmberMoveScore* scores);
