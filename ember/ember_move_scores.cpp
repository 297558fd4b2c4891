/*
 * Scores each root move by searching its successor one ply shallower with the opponent to move.
 * The two colour globals are set first because the search reads them.
 */
#include "ember/ember_move_scores.h"

#include "ember/ember_colours.h"
#include "ember/ember_evaluate.h"
#include "ember/ember_successors.h"
#include "ember/ember_think.h"

int EmberMoveScores(const uint8_t* board, int32_t opponent_colour, int32_t own_colour,
                    EmberMoveScore* scores) {
  EmberOwnColour = static_cast<uint8_t>(own_colour);
  EmberOpponentColour = static_cast<uint8_t>(opponent_colour);
  const int depth = EmberSearchDepth(board);
  EmberSearchFailed = 0;
  SuccessorNode* list;
  const int count = BuildSuccessors(board, EmberOwnColour, &list);
  if (count < 0) return -1;
  // The list runs from the largest cell index down.
  int written = count;
  for (const SuccessorNode* node = list; node; node = node->next) {
    int value;
    if (depth > 0) {
      MinimaxSearch(node->board, OtherColour(EmberOwnColour), depth - 1, &value);
      // Leaves the loop rather than returning, so the list is still freed below.
      if (EmberSearchFailed) break;
    } else {
      value = EvaluateNode(node);
    }
    // Fills from the back: with three moves the first node lands in scores[2], the last in
    // scores[0].
    scores[--written] = {{node->x, node->y}, value};
  }
  FreeSuccessors(list);
  return EmberSearchFailed ? -1 : count;
}
