/*
 * Finds the table row for a player's kind and hands the work to that row's open, describe or label
 * function. For an unknown kind OpenPlayer and DescribePlayer fail with NoSuchKind's message,
 * while KindLabel falls back to a plain word. LabelPlayers builds on KindLabel to give each player
 * in a list a label of its own.
 */
#include "host/lineup/player_kinds.h"

#include <algorithm>

#include "host/engine_programs/gtp_player.h"
#include "host/engine_programs/nboard_player.h"
#include "host/plugins/plugin_player.h"

namespace host {

const std::vector<const PlayerKind*>& PlayerKinds() {
  // Built on the first call, so it does not depend on the order in which source files are
  // initialised. The rows are held by address and must outlive the table.
  static const std::vector<const PlayerKind*> kinds{&PluginKind(), &GtpKind(), &NboardKind()};
  return kinds;
}

const PlayerKind* FindPlayerKind(const std::string& kind) {
  for (const PlayerKind* row : PlayerKinds()) {
    if (row->name == kind) return row;
  }
  return nullptr;
}

namespace {

// A player of no known kind comes only from a fault of ours (a message
// between our processes is checked as it is read).
std::string NoSuchKind(const PlayerSpec& player_spec) {
  return player_spec.source + ": no player of the kind \"" + player_spec.kind + "\"";
}

}  // namespace

std::unique_ptr<Player> OpenPlayer(const PlayerSpec& player_spec, const PlayerOptions& options,
                                   std::string* error) {
  if (const PlayerKind* kind = FindPlayerKind(player_spec.kind))
    return kind->open(player_spec, options, error);
  if (error) *error = NoSuchKind(player_spec);
  return nullptr;
}

std::optional<PlayerFacts> DescribePlayer(const PlayerSpec& player_spec, std::string* error) {
  if (const PlayerKind* kind = FindPlayerKind(player_spec.kind))
    return kind->describe(player_spec, error);
  if (error) *error = NoSuchKind(player_spec);
  return std::nullopt;
}

std::string KindLabel(const PlayerSpec& player_spec) {
  const PlayerKind* kind = FindPlayerKind(player_spec.kind);
  return kind ? kind->label(player_spec) : "player";
}

std::vector<PlayerSpec> LabelPlayers(std::vector<PlayerSpec> players) {
  for (size_t i = 0; i < players.size(); ++i) {
    const std::string stem = KindLabel(players[i]);
    std::string label = stem;
    // Looks only at the players before i, as the later ones still hold the labels they came in
    // with. A third "Otter" finds "Otter" and "Otter#2" taken and stops at "Otter#3".
    for (int n = 2; std::any_of(players.begin(), players.begin() + static_cast<std::ptrdiff_t>(i),
                                [&](const PlayerSpec& p) { return p.label == label; });
         ++n) {
      label = stem + "#" + std::to_string(n);
    }
    players[i].label = label;
  }
  return players;
}

}  // namespace host
