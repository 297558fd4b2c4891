/*
 * Derives a label from each player argument and keeps the labels of one list distinct, settling
 * each against those already in the result.
 */
#include "host/lineup/player_labels.h"

#include <algorithm>
#include <filesystem>

#include "host/external/external_player.h"
#include "host/system/path_text.h"

namespace host {

std::string PlayerLabel(const std::string& player_arg) {
  return IsExternalPlayer(player_arg) ? ExternalLabel(player_arg)
                                      : Utf8OfPath(PathFromUtf8(player_arg).stem());
}

std::vector<PlayerEntry> LabelPlayers(const std::vector<std::string>& player_args) {
  std::vector<PlayerEntry> players;
  for (const std::string& player_arg : player_args) {
    const std::string stem = PlayerLabel(player_arg);
    std::string label = stem;
    // Whole labels are compared, not stems, so a plug-in file whose own stem is "Otter#2" counts:
    // after it and an "Otter", the next "Otter" becomes "Otter#3".
    for (int n = 2; std::any_of(players.begin(), players.end(),
                                [&](const PlayerEntry& p) { return p.label == label; });
         ++n) {
      label = stem + "#" + std::to_string(n);
    }
    players.push_back({player_arg, label});
  }
  return players;
}

}  // namespace host
