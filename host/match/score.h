#pragma once
// One player's results against another (or against the field): what the
// round robin counts and the statistics and the reports read.

namespace host {

struct Score {
  int wins = 0;
  int draws = 0;
  int losses = 0;
  int discs_for = 0;
  int discs_against = 0;

  int games() const { return wins + draws + losses; }
  double points() const { return wins + 0.5 * draws; }
  void Add(int own_discs, int other_discs);
  Score& operator+=(const Score& other);
};

}  // namespace host
