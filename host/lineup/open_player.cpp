/*
 * Turns a player argument into an open player: an external program goes straight to its own
 * opener, while any other text is resolved to a plug-in path, loaded, and wrapped in a
 * PluginPlayer that takes over the Plugin.
 */
#include "host/lineup/open_player.h"

#include "host/external/external_player.h"
#include "host/plugins/plugin_files.h"
#include "host/plugins/plugin_player.h"

namespace host {

std::unique_ptr<Player> OpenPlayer(const std::string& player_arg, const PlayerOptions& options,
                                   std::string* error) {
  if (IsExternalPlayer(player_arg)) return OpenExternalPlayer(player_arg, options, error);
  const std::optional<std::string> path = ResolvePlugin(player_arg, error);
  if (!path) return nullptr;
  Plugin::Options plugin_options;
  plugin_options.time_limit = options.time_limit;
  std::unique_ptr<Plugin> plugin = Plugin::Load(*path, plugin_options, error);
  if (!plugin) return nullptr;
  return std::make_unique<PluginPlayer>(std::move(plugin));
}

}  // namespace host
