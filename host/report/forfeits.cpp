/*
 * Lists the games that were forfeited or not played, one line each, pairing games[i] with tasks[i]
 * for the number, so both lists must keep the same order.
 */
#include "host/report/forfeits.h"

namespace host {

std::string FormatForfeits(const Standings& standings) {
  std::string text;
  for (size_t i = 0; i < standings.games.size(); ++i) {
    const GameRecord& record = standings.games[i];
    // A game with a reason in unplayed is left to FormatUnplayed, so no game appears in both
    // lists.
    if (!record.forfeit || !record.unplayed.empty()) continue;
    const std::string& loser =
        record.forfeit->loser == game::Colour::Black ? record.black : record.white;
    text += GameName(standings.tasks[i].number, record) + ": " + loser + " " +
            record.forfeit->reason + "\n";
  }
  return text;
}

std::string FormatUnplayed(const Standings& standings) {
  std::string text;
  for (size_t i = 0; i < standings.games.size(); ++i) {
    const GameRecord& record = standings.games[i];
    if (record.unplayed.empty() || record.unplayed == kAbandoned) continue;
    text += GameName(standings.tasks[i].number, record) + ": " + record.unplayed + "\n";
  }
  return text;
}

}  // namespace host
