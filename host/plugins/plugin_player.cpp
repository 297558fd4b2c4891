/*
 * Describes plug-in files as players: a spec that holds the path and a label, and one shared table
 * row whose callbacks label, open and inspect a plug-in. Making a spec does not load the plug-in;
 * the open and facts callbacks each load it afresh from the path.
 */
#include "host/plugins/plugin_player.h"

#include <filesystem>

#include "host/system/path_text.h"

namespace host {

PlayerSpec PluginSpec(const std::string& path) {
  PlayerSpec player_spec;
  player_spec.kind = PluginKind().name;
  player_spec.plugin = path;
  player_spec.source = path;
  // The label callback reads `plugin`, so that field has to be set before this call.
  player_spec.label = PluginKind().label(player_spec);
  return player_spec;
}

const PlayerKind& PluginKind() {
  static const PlayerKind kind{
      "plug-in",
      [](const PlayerSpec& player_spec) {
        return Utf8OfPath(PathFromUtf8(player_spec.plugin).stem());
      },
      [](const PlayerSpec& player_spec, const PlayerOptions& options,
         std::string* error) -> std::unique_ptr<Player> {
        Plugin::Options plugin_options;
        plugin_options.time_limit = options.time_limit;
        std::unique_ptr<Plugin> plugin = Plugin::Load(player_spec.plugin, plugin_options, error);
        if (!plugin) return nullptr;
        return std::make_unique<PluginPlayer>(std::move(plugin));
      },
      [](const PlayerSpec& player_spec, std::string* error) -> std::optional<PlayerFacts> {
        // Loaded only to be asked about itself: `info` refers into the plug-in, which is released
        // on return, once the facts are built.
        const std::unique_ptr<Plugin> plugin = Plugin::Load(player_spec.plugin, {}, error);
        if (!plugin) return std::nullopt;
        const PluginInfo& info = plugin->info();
        return PlayerFacts{info.name, info.InterfaceName(), PluginValueReport(info),
                           info.interface == Interface::kZug && info.Has(kZugSetup)};
      },
  };
  return kind;
}

}  // namespace host
