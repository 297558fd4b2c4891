// The browser build's extra export: Ember's value of every legal move, as the
// host's worker takes it from the search code it links
// (host/plugins/own_move_values.cpp), so that the page's hints are the
// engine's own values at the depth of the move it plays.
#include "ember/ember_move_scores.h"
#include "platform/plugin_export.h"

// Writes each legal move of `own_colour` as (x, y, score) into `moves` (64
// triples), in cell index order, and returns their number; 0 without a legal
// move, -1 when a node could not be allocated (EmberMoveScores).
PLUGIN_EXPORT int32_t EmberMoveValues(const uint8_t* board, int32_t opponent_colour,
                                      int32_t own_colour, int32_t* moves) {
  EmberMoveScore scores[64];
  const int count = EmberMoveScores(board, opponent_colour, own_colour, scores);
  for (int i = 0; i < count; ++i) {
    moves[3 * i] = scores[i].move.x;
    moves[3 * i + 1] = scores[i].move.y;
    moves[3 * i + 2] = scores[i].score;
  }
  return count;
}
