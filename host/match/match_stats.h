#pragma once
// What engine testers read from a match, per pairing: the score and its Elo,
// the likelihood of superiority, results by colour, the pentanomial counts
// of the colour-swapped game pairs with the Elo interval they give, and the
// sequential probability ratio test (sprt.h) that can stop a match early.
// The figures only: host/report/ writes them as text.
#include <optional>
#include <string>
#include <vector>

#include "host/match/elo.h"
#include "host/match/score.h"
#include "host/match/sprt.h"
#include "host/player/game_record.h"

namespace host {

// The statistics of one player ("A") against another ("B").
struct PairingStats {
  Score score;     // A's wins, draws, losses and discs against B
  Score as_black;  // A's results in the games A played black
  Score as_white;
  double score_fraction = 0.5;  // (W + D/2) / N
  double draw_ratio = 0.0;      // D / N
  std::optional<double> los;    // none without a decisive game
  EloEstimate elo;              // from the single games
  Pentanomial pentanomial;      // from the complete pairs
  EloEstimate pair_elo;         // from the pairs' scores
};

// `games` are A's games against B in the order they were scheduled: each
// opening once with A as black and once with A as white, one after the other.
// A pair left incomplete (a match stopped early) counts in the single-game
// figures only; a game not played (GameRecord::unplayed) counts nowhere.
PairingStats ComputePairingStats(const std::vector<GameRecord>& games, const std::string& a);

// 0.5 + 0.5 erf((W - L) / sqrt(2 (W + L))); none when W + L = 0.
std::optional<double> LikelihoodOfSuperiority(int wins, int losses);

// The Elo difference and its 95% interval from the pairs' mean score per
// game and its spread (normal approximation).
EloEstimate EstimatePairElo(const Pentanomial& pentanomial);

}  // namespace host
