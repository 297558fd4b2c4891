#pragma once
// What a person names as a player, read into the player it is: a plug-in
// (a file, or a name in the plug-in folders), an engine program
// ("gtp:COMMAND", "nboard[depth=4]:COMMAND"), or an engine of an engines
// file by its name.  Players are read here once, where they enter.
#include <optional>
#include <string>
#include <vector>

#include "host/player/player_spec.h"

namespace host {

// The engines file whose engines may be named.
struct EnginesFile {
  std::string path;  // empty: none
  // Named by the user (--engines FILE): read, and its faults reported, even
  // when every player is a plug-in.  The default file is read only when a
  // name needs it, and only where it exists.
  bool given = false;
};

struct PlayerNameError {
  // An engine program's argument that does not parse: the user's typing,
  // rather than a player that is not there.
  bool malformed = false;
  std::string message;  // one line
};

// The player `name` stands for: a plug-in (found in the plug-in folders), an
// engine program as given (once it parses), or the engine of that name in
// `engines`.  A plug-in's name wins over an engine's.  nullopt and `error`
// when there is none (the message of an unknown name lists the plug-in
// folders and the plug-ins there) or the engines file cannot be read.
std::optional<PlayerSpec> ResolvePlayerName(const std::string& name, const EnginesFile& engines,
                                            PlayerNameError* error);

// Every engine of the engines file `path`, in the file's order; nullopt and
// a one-line `error` when it cannot be read.
std::optional<std::vector<PlayerSpec>> EnginesFilePlayers(const std::string& path,
                                                          std::string* error);

// The player `text` writes without looking anything up: an engine program,
// or else a plug-in's file.  nullopt and `error` for a malformed program.
std::optional<PlayerSpec> ReadPlayerText(const std::string& text, std::string* error);

}  // namespace host
