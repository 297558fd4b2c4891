#pragma once
#include <optional>
#include <string>
#include <vector>

namespace host {

// Folders searched for a plug-in named without a path, in this order: those
// given with --plugins, those of REVERSI_PLUGIN_PATH (separated as in PATH), then
// the program's own (the build's plugins/, the installed lib/reversi/plugins/).
std::vector<std::string> PluginFolders();

// Folders to search before all others (the --plugins options), replacing
// those set before.
void SetExtraPluginFolders(const std::vector<std::string>& folders);

// The *.rvs and *.zug files of `dir`, sorted by name.
std::vector<std::string> FindPlugins(const std::string& dir);

// Every plug-in of `folders`: the first file of each name, in folder order.
std::vector<std::string> FindPluginsIn(const std::vector<std::string>& folders);
// The same over PluginFolders().
std::vector<std::string> AllPlugins();

// "/a/plugins, /b/plugins": the folders, for messages.
std::string DescribeFolders(const std::vector<std::string>& folders);

// A plug-in named on the command line: a file, or else (a name without a
// slash) a file in `folders`, with .rvs or .zug added if needed ("Otter").
// An exact name wins; otherwise the case of the letters is ignored when that
// leaves one file in the first folder that has any.  nullopt and a one-line
// error (naming the folders and the plug-ins there) when there is none.
std::optional<std::string> ResolvePluginIn(const std::string& name,
                                           const std::vector<std::string>& folders,
                                           std::string* error);
// The same over PluginFolders().
std::optional<std::string> ResolvePlugin(const std::string& name, std::string* error);

}  // namespace host
