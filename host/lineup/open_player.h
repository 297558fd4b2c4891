#pragma once
// Opening the player a player argument names, as whatever kind it is.
#include <memory>
#include <string>

#include "host/player/player.h"

namespace host {

// `player_arg` names a plug-in: a file ("build/plugins/Kite.rvs") or a plug-in
// of the plug-in folders by its name ("Otter", "Ember.zug"), opened in a
// worker process; or an external program, "gtp:COMMAND" or "nboard:COMMAND"
// (host/external/), started as a child.  nullptr and a one-line `error` when
// it cannot be opened.
std::unique_ptr<Player> OpenPlayer(const std::string& player_arg, const PlayerOptions& options,
                                   std::string* error);

}  // namespace host
