#pragma once
// The statistics of one pairing as people read them: the Elo estimates, the
// pairing's figures (score, LOS, colours, pairs) and the SPRT line.
#include <string>

#include "host/match/elo.h"
#include "host/match/match_stats.h"
#include "host/match/sprt.h"

namespace host {

// "+39 (95% interval -69 .. +154)"; "-inf" and "+inf" where there is no
// finite value; "+0 (no interval: 4 pairs, an interval needs 10)".
std::string FormatElo(const EloEstimate& estimate);

// The figures as lines of text, A named `a`: "score: ...", "LOS: ...",
// "by colour: ...", "pairs: ..." and, with complete pairs, "Elo from pairs: ...".
std::string FormatPairingStats(const PairingStats& stats, const std::string& a);

// "SPRT elo0 0, elo1 5, alpha 0.05, beta 0.05: LLR ... after 12 pairs: " and
// "H1 accepted", "H0 accepted" or "no decision", without a newline.
std::string FormatSprt(const SprtSettings& settings, const SprtState& state);

}  // namespace host
