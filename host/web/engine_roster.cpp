#include "host/web/engine_roster.h"

#include "host/external/external_player.h"
#include "host/lineup/player_labels.h"
#include "host/plugins/plugin.h"
#include "host/plugins/plugin_values.h"

namespace host::web {

namespace {

std::optional<RosterEngine> ProgramEngine(const PlayerEntry& player, std::string* error) {
  const std::optional<EngineProgram> program = ParseEngineProgram(player.player_arg, error);
  if (!program) return std::nullopt;
  const bool gtp = program->protocol == EngineProgram::Protocol::kGtp;
  return RosterEngine{player, player.label, gtp ? "GTP" : "NBoard",
                      ExternalValueReport(program->protocol)};
}

std::optional<RosterEngine> PluginEngine(const PlayerEntry& player, std::string* error) {
  const std::unique_ptr<Plugin> plugin = Plugin::Load(player.player_arg, {}, error);
  if (!plugin) return std::nullopt;
  return RosterEngine{player, plugin->info().name, plugin->info().InterfaceName(),
                      PluginValueReport(plugin->info())};
}

}  // namespace

EngineRoster EngineRoster::Load(const std::vector<std::string>& player_args,
                                std::vector<std::string>* skipped) {
  EngineRoster roster;
  for (const PlayerEntry& player : LabelPlayers(player_args)) {
    std::string error;
    std::optional<RosterEngine> engine = IsExternalPlayer(player.player_arg)
                                             ? ProgramEngine(player, &error)
                                             : PluginEngine(player, &error);
    if (engine) {
      roster.engines_.push_back(std::move(*engine));
    } else if (skipped) {
      skipped->push_back(error);
    }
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
