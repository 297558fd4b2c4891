#include "ember/ember_search.h"

#include "ember/ember_colours.h"
#include "ember/ember_evaluate.h"
#include "ember/ember_successors.h"

int EmberSearchFailed = 0;

namespace {

int FinalScore(const uint8_t* board) {
  return EmberFinalScore(CountDiscs(board, EmberOwnColour), CountDiscs(board, EmberOpponentColour));
}

}  // namespace

EmberMove MinimaxSearch(const uint8_t* board, uint8_t colour, int depth, int* score) {
  EmberMove move = {-1, -1};
  const bool maximising = colour == EmberOwnColour;
  *score = maximising ? -kEmberUnreachedScore : kEmberUnreachedScore;

  SuccessorNode* list;
  const int count = BuildSuccessors(board, colour, &list);
  if (count < 0) {
    EmberSearchFailed = 1;
    return move;
  }
  const uint8_t other = OtherColour(colour);
  if (count == 0) {
    // IsGameOver knows only the codes 1 and 2; with other codes a pass by
    // both sides must still end the game, or the search would pass for ever.
    if (IsGameOver(board) || HasNoMove(board, other)) {
      *score = FinalScore(board);
    } else {
      MinimaxSearch(board, other, depth, score);
    }
    return move;
  }

  for (const SuccessorNode* node = list; node; node = node->next) {
    int value;
    if (depth > 0) {
      MinimaxSearch(node->board, other, depth - 1, &value);
      if (EmberSearchFailed) break;
    } else {
      value = EvaluateNode(node);
    }
    // A later node with an equal value replaces the earlier one.
    if (maximising ? value >= *score : value <= *score) {
      *score = value;
      move = {node->x, node->y};
    }
  }
  FreeSuccessors(list);
  return move;
}
