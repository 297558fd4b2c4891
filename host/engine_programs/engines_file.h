#pragma once
// A file of named engine programs, so that "edax" can stand for a command
// with its settings wherever a player is named.  JSON, a list of objects:
//   [{"name": "edax", "protocol": "nboard", "command": "edax -nboard",
//     "depth": 10, "dir": "/opt/edax"},
//    {"name": "rhino", "protocol": "gtp", "command": "gtp-rhino", "time": "300/0/0"}]
// "name", "protocol" and "command" are needed; "depth" (NBoard), "time"
// (GTP, MAIN/BYO/STONES), "dir" (working directory, any characters) and
// "sandbox" ("on": the program in a sandbox, host/player/player_spec.h) are
// optional.
#include <optional>
#include <string>
#include <vector>

#include "host/player/player_spec.h"

namespace host {

struct NamedEngine {
  std::string name;
  // Its source is the command line's form of it,
  // "nboard[name=edax,depth=10,dir=/opt/edax]:edax -nboard".
  PlayerSpec player;
};

// nullopt and a one-line `error` naming the file (and the entry) at fault.
std::optional<std::vector<NamedEngine>> LoadEnginesFile(const std::string& path,
                                                        std::string* error);

// Linux: $XDG_CONFIG_HOME/reversi/engines.json, or
// ~/.config/reversi/engines.json.  Windows: %APPDATA%\reversi\engines.json.
// Empty when the variables are not set.
std::string DefaultEnginesFile();

// The engine called `name` (case does not matter), or nullptr.
const NamedEngine* FindNamedEngine(const std::vector<NamedEngine>& engines,
                                   const std::string& name);

}  // namespace host
