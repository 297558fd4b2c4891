/*
 * Lays out a tournament's standings as a text table. RankPlayers yields indexes into the standings
 * rather than moving the players, and FormatCrosstable uses that one order for both its rows and
 * its columns, so the diagonal is each player against itself.
 */
#include "host/report/crosstable.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "host/report/padded.h"

namespace host {

namespace {

std::string Points(double points) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", points);
  return text;
}

}  // namespace

std::vector<size_t> RankPlayers(const Standings& standings) {
  std::vector<size_t> order(standings.players.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // Stable, so players level on points and discs keep the order of their indexes. With 3 points
  // each, a disc difference of +12 goes before +5.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const Score ta = standings.Total(a);
    const Score tb = standings.Total(b);
    if (ta.points() != tb.points()) return ta.points() > tb.points();
    return ta.discs_for - ta.discs_against > tb.discs_for - tb.discs_against;
  });
  return order;
}

std::string FormatCrosstable(const Standings& standings) {
  const size_t n = standings.players.size();
  const std::vector<size_t> order = RankPlayers(standings);
  size_t name_width = 6;
  for (const PlayerSpec& p : standings.players) name_width = std::max(name_width, p.label.size());
  size_t cell = 5;
  for (const PlayerSpec& p : standings.players) cell = std::max(cell, p.label.size());
  // Two spaces keep the columns apart, since Padded adds nothing to a label that fills its width.
  // A longest label of 9 characters makes cells of 11.
  cell += 2;

  std::string text = " #  " + Padded("Engine", name_width, false);
  for (size_t column : order) text += Padded(standings.players[column].label, cell, true);
  text += "   Points  Games  W-D-L       Discs\n";
  for (size_t rank = 0; rank < n; ++rank) {
    const size_t row = order[rank];
    text += Padded(std::to_string(rank + 1), 2, true) + "  " +
            Padded(standings.players[row].label, name_width, false);
    for (size_t column : order) {
      const Score& score = standings.pairs[row][column];
      // A dot marks the diagonal and pairs that have no games, so that "0.0" can only mean games
      // were played without a point.
      text +=
          Padded(row == column || score.games() == 0 ? "." : Points(score.points()), cell, true);
    }
    const Score total = standings.Total(row);
    const std::string wdl = std::to_string(total.wins) + "-" + std::to_string(total.draws) + "-" +
                            std::to_string(total.losses);
    text += "   " + Padded(Points(total.points()), 6, true) + "  " +
            Padded(std::to_string(total.games()), 5, true) + "  " + Padded(wdl, 10, false) + "  " +
            std::to_string(total.discs_for) + "-" + std::to_string(total.discs_against) + "\n";
  }
  return text;
}

}  // namespace host
