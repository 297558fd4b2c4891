#include "ember/ember_bitboard_search.h"

#include <bit>

#include "ember/ember_board.h"
#include "ember/ember_colours.h"
#include "ember/ember_evaluate.h"
#include "ember/ember_exact_search.h"
#include "ember/ember_masks.h"
#include "ember/ember_successors.h"

namespace {

// The squares where `mover` can play.  Most nodes of an endgame have one
// empty square, legal exactly when it turns a disc.
inline uint64_t Moves(uint64_t mover, uint64_t waiter, uint64_t empty) {
  if (empty & (empty - 1)) return LegalSquareMask(mover, waiter, empty, false);
  return empty && FlipMask(mover, waiter, std::countr_zero(empty)) ? empty : 0;
}

// MinimaxSearch step by step: the list built in increasing cell index with
// each node at its head, searched from the head, a later node with an equal
// value taking the place of the earlier one.
// `mover` and `waiter` are the discs of `colour`, to move, and of `other`.
// (Two words rather than a record: a record passed by value was read back
// as one vector word, a stall at every call.)
EmberMove Search(uint64_t mover, uint64_t waiter, uint8_t colour, uint8_t other, int depth,
                 int* score) {
  EmberMove move = {-1, -1};
  const bool maximising = colour == EmberOwnColour;
  *score = maximising ? -kEmberUnreachedScore : kEmberUnreachedScore;

  const uint64_t empty = ~(mover | waiter);
  const uint64_t legal = Moves(mover, waiter, empty);
  if (legal == 0) {
    // With the codes 1 and 2 the game is over exactly when the other colour
    // cannot move either (a full board included).
    if (Moves(waiter, mover, empty) == 0) {
      const uint64_t own = maximising ? mover : waiter;
      const uint64_t opp = maximising ? waiter : mover;
      *score = EmberFinalScore(CountBits(own), CountBits(opp));
    } else {
      Search(waiter, mover, other, colour, depth, score);
    }
    return move;
  }

  // The children's discs, by the order in which their nodes were built.
  uint64_t child_mover[kEmberCells];
  uint64_t child_waiter[kEmberCells];
  SuccessorNode* list;
  const int count = BuildSuccessorsFromMasks(mover, waiter, colour, other, legal, &list,
                                             child_mover, child_waiter);
  if (count < 0) {
    EmberSearchFailed = 1;
    return move;
  }

  int index = count;
  for (const SuccessorNode* node = list; node; node = node->next) {
    --index;
    int value;
    if (depth > 0) {
      Search(child_mover[index], child_waiter[index], other, colour, depth - 1, &value);
      if (EmberSearchFailed) break;
    } else {
      value = EvaluateNode(node);
    }
    if (maximising ? value >= *score : value <= *score) {
      *score = value;
      move = {node->x, node->y};
    }
  }
  FreeSuccessors(list);
  return move;
}

}  // namespace

EmberMove BitboardMinimaxSearch(const uint8_t* board, uint8_t colour, int depth, int* score) {
  const EmberCellMasks masks = ReadCellMasks(board);
  const bool codes_1_and_2 = (masks.empty | masks.code1 | masks.code2) == ~0ull;
  const bool colours_1_and_2 = (EmberOwnColour == 1 && EmberOpponentColour == 2) ||
                               (EmberOwnColour == 2 && EmberOpponentColour == 1);
  if (!codes_1_and_2 || !colours_1_and_2 || (colour != 1 && colour != 2)) {
    return MinimaxSearch(board, colour, depth, score);
  }
  const uint8_t other = colour == 1 ? 2 : 1;
  const uint64_t mover = colour == 1 ? masks.code1 : masks.code2;
  const uint64_t waiter = colour == 1 ? masks.code2 : masks.code1;
  // With the depth at least the number of empty squares every line ends in
  // a finished game, and only the exact values matter.
  if (depth >= CountBits(masks.empty)) return ExactSearch(mover, waiter, colour, other, score);
  return Search(mover, waiter, colour, other, depth, score);
}
