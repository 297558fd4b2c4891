#pragma once
// How tables, records and file names call the players of a match.
#include <string>
#include <vector>

namespace host {

struct PlayerEntry {
  std::string player_arg;  // what OpenPlayer opens: a plug-in's path, an engine program
  std::string label;       // how records and tables name it, "Otter"
};

// A plug-in by its file's stem ("Otter"), an engine program by its name=
// setting or its command (ExternalLabel: "gtp-rhino").
std::string PlayerLabel(const std::string& player_arg);

// The players with their labels, "#2", "#3" added to repeats ("Otter#2").
std::vector<PlayerEntry> LabelPlayers(const std::vector<std::string>& player_args);

}  // namespace host
