#pragma once
#include <optional>
#include <string>
#include <vector>

namespace host {

// The plug-ins that the build produced: <build>/plugins beside <build>/bin,
// where the program itself lives.
std::string DefaultPluginDir();

// The *.rvs and *.zug files of `dir`, sorted by name.
std::vector<std::string> FindPlugins(const std::string& dir);

// A plug-in named on the command line: a file, or else (a bare name) a file
// in the default folder, with .rvs or .zug added if needed ("Otter").
// nullopt and a one-line error when there is none.
std::optional<std::string> ResolvePlugin(const std::string& name, std::string* error);

}  // namespace host
