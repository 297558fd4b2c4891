#pragma once
// Where the registry of the Linux plug-ins keeps its files (registry.cpp):
// $XDG_CONFIG_HOME/reversi-registry when XDG_CONFIG_HOME is an absolute path,
// else ~/.config/reversi-registry.  The host's sandbox lets plug-ins write
// there, and nowhere else.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace platform {

inline constexpr const char* kRegistryStoreName = "reversi-registry";

// The folder that holds the store; empty when there is no home folder.
inline std::string ConfigFolder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.config";
  passwd entry;
  passwd* found = nullptr;
  char buffer[4096];
  if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir &&
      found->pw_dir[0] == '/') {
    return std::string(found->pw_dir) + "/.config";
  }
  return "";
}

// The store itself; empty when there is no home folder.
inline std::string RegistryStoreFolder() {
  const std::string config = ConfigFolder();
  return config.empty() ? "" : config + "/" + kRegistryStoreName;
}

}  // namespace platform
