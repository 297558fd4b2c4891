#pragma once
// The engines the page may choose from: the plug-ins of the build's folder
// and the players named on the `serve` command line (plug-ins, engine
// programs, engines of the engines file).  The page names an engine by its
// id only; a path or a command never comes from a request.
#include <optional>
#include <string>
#include <vector>

#include "host/player/player.h"
#include "host/player/player_spec.h"

namespace host::web {

struct RosterEngine {
  PlayerSpec player;      // player.label is the id the page uses, "Otter"
  std::string name;       // the plug-in's own name (UTF-8), "灯火"; a program's label
  std::string interface;  // "Rvs" or "zug"; "NBoard" or "GTP" for an engine program
  ValueReport values;     // how its answers carry a value: none for Otter, Bramble and GTP
  bool settings = false;  // a plug-in with a settings dialog (settings_api.h)
};

class EngineRoster {
 public:
  // Labels the players and loads each plug-in once to learn its name; one
  // that does not load is left out and described in `skipped`.  An engine
  // program is not started here: it starts for each game or request, which
  // fails alone when the program does not start.
  static EngineRoster Load(const std::vector<PlayerSpec>& players,
                           std::vector<std::string>* skipped);

  const std::vector<RosterEngine>& engines() const { return engines_; }
  const RosterEngine* Find(const std::string& id) const;

 private:
  std::vector<RosterEngine> engines_;
};

}  // namespace host::web
