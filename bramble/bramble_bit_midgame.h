#pragma once
// BrambleMidgameSearch on the two disc sets.  It visits the same nodes in
// the same order with the same bounds, so it returns the same value for
// every call; only the board work (move generation, flips, evaluation) is
// done with set operations.
#include <cstdint>

#include "bramble/bramble_board.h"

// The candidate squares of a node as bit numbers, in the order of the
// CandidateList they come from; a child's list is derived as there.
struct BitCandidates {
  int count;
  uint8_t squares[kCandidateCapacity];
};

BitCandidates ToBitCandidates(const CandidateList* list);

// As BrambleMidgameSearch (board, list, side, bound, depth, passed), with
// the board given as Bramble's discs `own` and the opponent's `opponent`.
// `list` holds exactly the empty squares and is handed back as it came.
int BrambleMidgameSearchBits(uint64_t own, uint64_t opponent, BitCandidates* list, int side,
                             int bound, int depth, int passed);
