#pragma once
// What the command line names as an engine, for the commands: a plug-in (a
// file, or a name in the plug-in folders), and for the commands that take
// players, an engine program or an engine of the engines file too
// (host/lineup/player_names.h), read once here.  Failures end the command (CommandError).
#include <memory>
#include <string>
#include <vector>

#include "host/player/player_spec.h"
#include "host/plugins/plugin.h"

namespace host {

struct Arguments;

// The path of the plug-in `name` names.
std::string PluginPath(const std::string& name);

// A player of play, match, tournament, bench, serve: a plug-in, an engine
// program ("gtp:COMMAND", "nboard[depth=4]:COMMAND"), or an engine of the
// engines file (--engines FILE, or the default one) by its name.
PlayerSpec PlayerArg(const std::string& name, const Arguments& a);

// Every engine of the engines file the user named with --engines FILE, in
// the file's order; none without the option.
std::vector<PlayerSpec> EnginesFilePlayers(const Arguments& a);

std::unique_ptr<Plugin> LoadEngine(const std::string& name, const Plugin::Options& options);

}  // namespace host
