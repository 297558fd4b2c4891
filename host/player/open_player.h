#pragma once
// Players named on the command line or in a schedule.
#include <memory>
#include <optional>
#include <string>

#include "host/player/player.h"

namespace host {

struct PlayerOptions {
  std::optional<double> time_limit;  // per move, seconds; none: wait for ever
};

// `player_arg` names a plug-in: a file ("build/plugins/Kite.rvs") or a plug-in of
// the build by its name ("Otter", "Ember.zug"), or an external program:
// "gtp:COMMAND" or "nboard:COMMAND" (host/external/).  nullptr and a one-line
// `error` when it cannot be opened.
std::unique_ptr<Player> OpenPlayer(const std::string& player_arg, const PlayerOptions& options,
                                   std::string* error);

}  // namespace host
