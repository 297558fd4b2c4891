#include "host/plugins/plugin_files.h"

#include <algorithm>
#include <filesystem>

namespace host {

namespace fs = std::filesystem;

std::string DefaultPluginDir() {
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (error) return "plugins";
  return (program.parent_path().parent_path() / "plugins").string();
}

std::vector<std::string> FindPlugins(const std::string& dir) {
  std::vector<std::string> plugins;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir, error)) {
    const std::string extension = entry.path().extension().string();
    if ((extension == ".rvs" || extension == ".zug") && entry.is_regular_file(error)) {
      plugins.push_back(entry.path().string());
    }
  }
  std::sort(plugins.begin(), plugins.end());
  return plugins;
}

std::optional<std::string> ResolvePlugin(const std::string& name, std::string* error) {
  std::error_code ignored;
  if (fs::is_regular_file(name, ignored)) return name;
  if (fs::exists(name, ignored)) {
    if (error) *error = name + ": not a file";
    return std::nullopt;
  }
  if (name.find('/') == std::string::npos && !name.empty()) {
    const fs::path dir = DefaultPluginDir();
    for (const char* suffix : {"", ".rvs", ".zug"}) {
      const fs::path candidate = dir / (name + suffix);
      if (fs::is_regular_file(candidate, ignored)) return candidate.string();
    }
  }
  if (error) *error = name + ": no such file";
  return std::nullopt;
}

}  // namespace host
