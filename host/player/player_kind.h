#pragma once
// A kind of player: one row of the table that host/lineup/player_kinds.h
// keeps, written by the room that implements the kind (plug-ins in
// host/plugins/, engine programs in host/external/).
#include <memory>
#include <optional>
#include <string>

#include "host/player/player.h"
#include "host/player/player_spec.h"

namespace host {

// What the web page's roster shows of a player, known without a game.
struct PlayerFacts {
  std::string name;       // the plug-in's own name (UTF-8), "灯火"; a program's label
  std::string interface;  // "Rvs", "zug", "GTP", "NBoard"
  ValueReport values;     // how its answers carry a value
  bool settings = false;  // a settings dialog (a zug plug-in's zug_setup)
};

struct PlayerKind {
  const char* name;  // PlayerSpec::kind
  // How tables call a player of this kind before labels are made unique:
  // a plug-in's file stem, a program's name= or its command's words.
  std::string (*label)(const PlayerSpec& player_spec);
  // The player, started; nullptr and a one-line `error` when it cannot be.
  std::unique_ptr<Player> (*open)(const PlayerSpec& player_spec, const PlayerOptions& options,
                                  std::string* error);
  // How its answers carry a value and what the roster says of it; a plug-in
  // is loaded for it, an engine program is not started.  nullopt and
  // `error` when it cannot be known.
  std::optional<PlayerFacts> (*describe)(const PlayerSpec& player_spec, std::string* error);
};

}  // namespace host
