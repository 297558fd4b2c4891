#include "host/web/engine_roster.h"

#include "host/lineup/player_labels.h"
#include "host/plugins/plugin_values.h"
#include "host/plugins/plugin.h"

namespace host::web {

EngineRoster EngineRoster::Load(const std::vector<std::string>& paths,
                                std::vector<std::string>* skipped) {
  EngineRoster roster;
  for (const PlayerEntry& player : LabelPlayers(paths)) {
    std::string error;
    const std::unique_ptr<Plugin> plugin = Plugin::Load(player.player_arg, {}, &error);
    if (!plugin) {
      if (skipped) skipped->push_back(error);
      continue;
    }
    roster.engines_.push_back({player, plugin->info().name, plugin->info().InterfaceName(),
                               PluginValueReport(plugin->info())});
  }
  return roster;
}

const RosterEngine* EngineRoster::Find(const std::string& id) const {
  for (const RosterEngine& engine : engines_) {
    if (engine.player.label == id) return &engine;
  }
  return nullptr;
}

}  // namespace host::web
