#pragma once
// What a person names as a player, turned into a player argument: a plug-in
// (a file, or a name in the plug-in folders), an engine program
// ("gtp:COMMAND", "nboard[depth=4]:COMMAND"), or an engine of an engines
// file by its name.
#include <optional>
#include <string>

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

// The player argument `name` stands for: a plug-in's path, an engine program
// as given (once it parses), or the argument of the engine of that name in
// `engines`.  A plug-in's name wins over an engine's.  nullopt and `error`
// when there is none (the message of an unknown name lists the plug-in
// folders and the plug-ins there) or the engines file cannot be read.
std::optional<std::string> ResolvePlayerName(const std::string& name, const EnginesFile& engines,
                                             PlayerNameError* error);

}  // namespace host
