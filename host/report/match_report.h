#pragma once
// What `reversi match` and `reversi tournament` print around their games:
// the heading, and once the games are over the results, each pairing's
// statistics, the SPRT line and the forfeits.
#include <optional>
#include <string>
#include <vector>

#include "host/match/round_robin.h"
#include "host/match/sprt.h"

namespace host {

// "match: Kite (Kite.rvs: ...) vs Otter (...), 20 games, 2 jobs", a line;
// `descriptions` are the players' own (Player::Description), `jobs` says how
// many games run at once.
std::string FormatMatchHeading(const std::vector<PlayerSpec>& players,
                               const std::vector<std::string>& descriptions, int games,
                               const std::string& jobs);

// "tournament: 4 engines, 2 games a pairing, 12 games, 2 jobs", then a line
// per player: "  Kite = Kite.rvs: ...".  A gauntlet's: "gauntlet: Kite
// against 3 engines, ...".
std::string FormatTournamentHeading(const std::vector<PlayerSpec>& players,
                                    const std::vector<std::string>& descriptions,
                                    int games_per_pairing, size_t games, const std::string& jobs,
                                    bool gauntlet = false);

// A two-player match's results for the first player: W-D-L, discs, Elo,
// the pairing's statistics, the SPRT line (with `sprt`) and the forfeits.
std::string FormatMatchResult(const Standings& standings, const std::optional<SprtSettings>& sprt);

// A tournament's results: the crosstable, each pairing's W-D-L, Elo and
// statistics (the first-named player's side), and the forfeits.
std::string FormatTournamentResult(const Standings& standings, int games_per_pairing);

// "12.3s", "4m 05s".
std::string FormatDuration(double seconds);

}  // namespace host
