/*
 * Searches the midgame by minimax with cut-offs on two disc sets, with scores from Bramble's view
 * at every ply. A node finds all its legal moves at once, but tries them in the order of the
 * candidate list. ToBitCandidates makes that list, and the recursion then shares it, taking a
 * square out before a child and putting it back afterwards.
 */
#include "bramble/bramble_bit_midgame.h"

#include "bramble/bramble_bit_evaluate.h"
#include "bramble/bramble_bitboard.h"
#include "bramble/bramble_search.h"
#include "bramble/bramble_settings.h"

BitCandidates ToBitCandidates(const CandidateList* list) {
  BitCandidates bits;
  bits.count = list->count;
  for (int n = 0; n < list->count; ++n) {
    bits.squares[n] = static_cast<uint8_t>(BitSquare(list->entries[n].x, list->entries[n].y));
  }
  return bits;
}

int BrambleMidgameSearchBits(uint64_t own, uint64_t opponent, BitCandidates* list, int side,
                             int bound, int depth, int passed) {
  BRAMBLE_COUNT_NODE();
  // The list holds exactly the empty squares.
  if (depth == Depth) return BrambleEvaluateBits(own, opponent, ~(own | opponent));
  const bool maximising = side == 1;
  const uint64_t mover = maximising ? own : opponent;
  const uint64_t other = maximising ? opponent : own;
  const uint64_t moves = LegalMoves(mover, other);
  int best = maximising ? -kBrambleNodeStart : kBrambleNodeStart;
  if (!moves) {
    // A pass counts as one ply and gets the node's starting value as its bound.
    if (!passed) return BrambleMidgameSearchBits(own, opponent, list, -side, best, depth + 1, 1);
    const int p = CountBits(own) - CountBits(opponent);
    return p > 0 ? kBrambleWinScore : p < 0 ? -kBrambleWinScore : 0;
  }
  for (int n = 0; n < list->count; ++n) {
    const int square = list->squares[n];
    if (!(moves & BitOf(square))) continue;
    const uint64_t flipped = FlippedBy(mover, other, square);
    const uint64_t new_mover = mover | flipped | BitOf(square);
    const uint64_t new_other = other & ~flipped;
    // The last square fills the gap: taking b from a, b, c, d leaves a, d, c. The child restores
    // its own changes, so rewriting slot n and the count brings back the old order.
    --list->count;
    list->squares[n] = list->squares[list->count];
    const int v = maximising
                      ? BrambleMidgameSearchBits(new_mover, new_other, list, -1, best, depth + 1, 0)
                      : BrambleMidgameSearchBits(new_other, new_mover, list, 1, best, depth + 1, 0);
    list->squares[n] = static_cast<uint8_t>(square);
    ++list->count;
    if (maximising ? v > best : v < best) {
      best = v;
      // The bound is the parent's best so far, and the parent needs a strictly better value, so
      // even an equal one ends the node.
      if (maximising ? v >= bound : v <= bound) return v;
    }
  }
  return best;
}
