#pragma once
#include <cstdint>

#include "ember/ember_board.h"

// One position reached by a legal move: a heap block per move, linked into
// the list that the search call owning it frees before it returns.
struct SuccessorNode {
  uint8_t board[kEmberCells];
  int32_t x;
  int32_t y;
  SuccessorNode* next;
};

// Builds one node per legal move of `colour`, visiting a1, a2, ..., h8 and
// inserting each node at the head, so the list runs from the largest cell
// index down.  Returns the number of nodes and the list through `head`.
// When a node cannot be allocated, frees the nodes built so far, sets `head`
// to null and returns -1.
int BuildSuccessors(const uint8_t* board, uint8_t colour, SuccessorNode** head);

// Frees every node of the list.
void FreeSuccessors(SuccessorNode* head);

// One node, allocated as BuildSuccessors allocates each (null when it cannot
// be), for searches that build their lists from bit masks.
SuccessorNode* AllocateSuccessorNode();

// BuildSuccessors for a board held as the discs of `colour`, to move
// (`mover`), and of `other` (`waiter`), with `legal` its legal squares: the
// same nodes in the same order, their boards written from the masks.  The
// discs after the move of the node built i-th (the i-th legal square) go to
// child_mover[i] (the discs of `other`, to move next) and child_waiter[i].
int BuildSuccessorsFromMasks(uint64_t mover, uint64_t waiter, uint8_t colour, uint8_t other,
                             uint64_t legal, SuccessorNode** head, uint64_t* child_mover,
                             uint64_t* child_waiter);
