/*
 * Tallies a game by comparing its disc totals, 32-32 being a draw, and adds tallies together.
 */
#include "host/match/score.h"

namespace host {

void Score::Add(int own_discs, int other_discs) {
  if (own_discs > other_discs) {
    ++wins;
  } else if (own_discs < other_discs) {
    ++losses;
  } else {
    ++draws;
  }
  discs_for += own_discs;
  discs_against += other_discs;
}

// A field added to Score needs a line here too.
Score& Score::operator+=(const Score& other) {
  wins += other.wins;
  draws += other.draws;
  losses += other.losses;
  discs_for += other.discs_for;
  discs_against += other.discs_against;
  return *this;
}

}  // namespace host
