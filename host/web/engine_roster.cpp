/*
 * Builds the list of engines once, in the order the players are given, and looks them up by label.
 * Load asks DescribePlayer about each one and keeps those it can describe.
 */
#include "host/web/engine_roster.h"

#include "host/lineup/player_kinds.h"

namespace host::web {

EngineRoster EngineRoster::Load(const std::vector<PlayerSpec>& players,
                                std::vector<std::string>* skipped) {
  EngineRoster roster;
  // Labelled first, since the label is the id that Find compares.
  for (const PlayerSpec& player : LabelPlayers(players)) {
    std::string error;
    if (std::optional<PlayerFacts> facts = DescribePlayer(player, &error)) {
      roster.engines_.push_back(
          {player, facts->name, facts->interface, facts->values, facts->settings});
    } else if (skipped) {
      skipped->push_back(error);
    }
  }
  return roster;
}

const RosterEngine* EngineRoster::Find(const std::string& id) const {
  for (const RosterEngine& engine : engines_) {
    // An exact match; the pointer returned is into engines_, so it lasts no longer than the
    // roster, and an unknown id gives null.
    if (engine.player.label == id) return &engine;
  }
  return nullptr;
}

}  // namespace host::web
