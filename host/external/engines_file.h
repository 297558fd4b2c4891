#pragma once
// A file of named engine programs, so that "edax" can stand for a command
// with its settings wherever a player is named.  JSON, a list of objects:
//   [{"name": "edax", "protocol": "nboard", "command": "edax -nboard",
//     "depth": 10, "dir": "/opt/edax"},
//    {"name": "rhino", "protocol": "gtp", "command": "gtp-rhino", "time": "300/0/0"}]
// "name", "protocol" and "command" are needed; "depth" (NBoard), "time"
// (GTP, MAIN/BYO/STONES), "dir" (working directory) and "sandbox" ("on": the
// program in a sandbox, engine_program.h) are optional.
#include <optional>
#include <string>
#include <vector>

namespace host {

struct NamedEngine {
  std::string name;
  std::string player_arg;  // "nboard[name=edax,depth=10,dir=/opt/edax]:edax -nboard"
};

// nullopt and a one-line `error` naming the file (and the entry) at fault.
std::optional<std::vector<NamedEngine>> LoadEnginesFile(const std::string& path,
                                                        std::string* error);

// $XDG_CONFIG_HOME/reversi/engines.json, or ~/.config/reversi/engines.json;
// empty when neither variable is set.
std::string DefaultEnginesFile();

// The engine called `name` (case does not matter), or nullptr.
const NamedEngine* FindNamedEngine(const std::vector<NamedEngine>& engines,
                                   const std::string& name);

}  // namespace host
