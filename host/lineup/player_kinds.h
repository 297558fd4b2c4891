#pragma once
// The table of player kinds: one row a kind, each written by the room that
// implements it (host/player/player_kind.h).  Whatever opens, labels or
// describes a player goes through it; a new kind is a file of its own room
// and one row here.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/player/player.h"
#include "host/player/player_kind.h"
#include "host/player/player_spec.h"

namespace host {

// Every kind, in the order the table lists them.
const std::vector<const PlayerKind*>& PlayerKinds();

// The row named `kind`, or nullptr.
const PlayerKind* FindPlayerKind(const std::string& kind);

// Opens `player_spec` as its kind does: a plug-in in a worker process, an engine
// program started as a child.  nullptr and a one-line `error` when it
// cannot be opened.
std::unique_ptr<Player> OpenPlayer(const PlayerSpec& player_spec, const PlayerOptions& options,
                                   std::string* error);

// What the roster shows of `player_spec` (a plug-in is loaded, a program is not
// started); nullopt and `error` when it cannot be known.
std::optional<PlayerFacts> DescribePlayer(const PlayerSpec& player_spec, std::string* error);

// The label `player_spec`'s kind gives it: a plug-in's stem, a program's name.
std::string KindLabel(const PlayerSpec& player_spec);

// The players with their labels, "#2", "#3" added to repeats ("Otter#2").
std::vector<PlayerSpec> LabelPlayers(std::vector<PlayerSpec> players);

}  // namespace host
