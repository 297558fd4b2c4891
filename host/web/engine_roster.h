#pragma once
// The engines the page may choose from: the plug-ins of the build's folder
// and those named on the `serve` command line.  The page names an engine by
// its id only; a path never comes from a request.
#include <optional>
#include <string>
#include <vector>

#include "host/lineup/player_labels.h"
#include "host/player/player.h"

namespace host::web {

struct RosterEngine {
  PlayerEntry player;     // player.label is the id the page uses, "Otter"
  std::string name;       // the plug-in's own name (UTF-8), "灯火"
  std::string interface;  // "Rvs" or "zug"
  ValueReport values;     // how its answers carry a value: none for Otter and Bramble
};

class EngineRoster {
 public:
  // Loads each plug-in once to learn its name; one that does not load is
  // left out and described in `skipped`.
  static EngineRoster Load(const std::vector<std::string>& paths,
                           std::vector<std::string>* skipped);

  const std::vector<RosterEngine>& engines() const { return engines_; }
  const RosterEngine* Find(const std::string& id) const;

 private:
  std::vector<RosterEngine> engines_;
};

}  // namespace host::web
