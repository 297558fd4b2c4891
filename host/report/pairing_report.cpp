/*
 * Turns the figures of one pairing into lines of text and computes no statistics of its own.
 * Signed writes each Elo value, FormatElo joins a value with its interval, and FormatPairingStats
 * uses that for the estimate made from pairs. FormatSprt writes the state of the test and then its
 * verdict.
 */
#include "host/report/pairing_report.h"

#include <cmath>
#include <cstdio>

namespace host {

namespace {

// "+35", "-inf"; "n/a" without games.
std::string Signed(std::optional<double> value) {
  if (!value) return "n/a";
  // Infinities are dealt with first, so the wording does not depend on how the C library prints
  // them.
  if (std::isinf(*value)) return *value > 0 ? "+inf" : "-inf";
  char text[32];
  // Adding 0.0 turns a negative zero into a positive one: -0.3 rounds to -0, which would otherwise
  // print as "-0" instead of "+0".
  std::snprintf(text, sizeof text, "%+.0f", std::round(*value) + 0.0);
  return text;
}

std::string Wdl(const Score& s) {
  char text[48];
  std::snprintf(text, sizeof text, "+%d =%d -%d", s.wins, s.draws, s.losses);
  return text;
}

}  // namespace

std::string FormatElo(const EloEstimate& e) {
  // The reason replaces the interval only when there is an Elo value; without one the line below
  // prints "n/a" for it.
  if (e.elo && !e.no_interval.empty())
    return Signed(e.elo) + " (no interval: " + e.no_interval + ")";
  return Signed(e.elo) + " (95% interval " + Signed(e.low) + " .. " + Signed(e.high) + ")";
}

std::string FormatPairingStats(const PairingStats& r, const std::string& a) {
  char line[160];
  std::string text;
  std::snprintf(line, sizeof line, "score: %.1f%% (%.1f of %d), draws %.1f%%",
                100.0 * r.score_fraction, r.score.points(), r.score.games(), 100.0 * r.draw_ratio);
  text += line + std::string("\n");
  if (r.los) {
    std::snprintf(line, sizeof line, "LOS: %.1f%%\n", 100.0 * *r.los);
  } else {
    std::snprintf(line, sizeof line, "LOS: none (no decisive game)\n");
  }
  text += line;
  text +=
      "by colour: " + a + " as black " + Wdl(r.as_black) + ", as white " + Wdl(r.as_white) + "\n";
  // The index is twice the points a made in a pair: c[3] counts pairs worth 3/2, one win and one
  // draw.
  const auto& c = r.pentanomial.counts;
  std::snprintf(line, sizeof line,
                "pairs: %d (pentanomial 0:%d 1/2:%d 1:%d 3/2:%d 2:%d, %s's points per pair)\n",
                r.pentanomial.pairs(), c[0], c[1], c[2], c[3], c[4], a.c_str());
  text += line;
  if (r.pentanomial.pairs() > 0) text += "Elo from pairs: " + FormatElo(r.pair_elo) + "\n";
  return text;
}

std::string FormatSprt(const SprtSettings& settings, const SprtState& state) {
  char text[200];
  std::snprintf(text, sizeof text,
                "SPRT elo0 %g, elo1 %g, alpha %g, beta %g: LLR %.3f (bounds %.3f, %.3f) after "
                "%d pair%s: ",
                settings.elo0, settings.elo1, settings.alpha, settings.beta, state.llr, state.lower,
                state.upper, state.pairs, state.pairs == 1 ? "" : "s");
  switch (state.decision) {
    case SprtDecision::kAcceptH1:
      return text + std::string("H1 accepted");
    case SprtDecision::kAcceptH0:
      return text + std::string("H0 accepted");
    case SprtDecision::kContinue:
      // An undecided test goes on to the lines below, which tell too few pairs apart from a test
      // that is simply still open.
      break;
  }
  if (state.pairs < kMinSprtPairs) {
    return text + std::string("no decision (the test decides after ") +
           std::to_string(kMinSprtPairs) + " pairs at the earliest)";
  }
  return text + std::string("no decision");
}

}  // namespace host
