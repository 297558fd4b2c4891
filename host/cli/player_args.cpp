/*
 * Turns engine names from the command line into plug-ins and player specs. The resolvers it calls
 * hand back an error text, and here that text ends the command, through Usage when the name is
 * malformed and through Fail otherwise, so callers receive only usable values.
 */
#include "host/cli/player_args.h"

#include "host/cli/arguments.h"
#include "host/engine_programs/engines_file.h"
#include "host/lineup/player_names.h"
#include "host/plugins/plugin_files.h"

namespace host {

namespace {

// --engines FILE, or the default one.
EnginesFile EnginesOption(const Arguments& a) {
  // The flag records that the user named the file. EnginesFilePlayers lists nothing without it,
  // while PlayerArg looks names up in the default file as well.
  if (a.options.count("engines")) return {a.options.at("engines"), true};
  return {DefaultEnginesFile(), false};
}

}  // namespace

std::string PluginPath(const std::string& name) {
  std::string error;
  const std::optional<std::string> path = ResolvePlugin(name, &error);
  if (!path) Fail(error);
  return *path;
}

PlayerSpec PlayerArg(const std::string& name, const Arguments& a) {
  PlayerNameError error;
  if (std::optional<PlayerSpec> player = ResolvePlayerName(name, EnginesOption(a), &error)) {
    return *player;
  }
  if (error.malformed) Usage(error.message);
  Fail(error.message);
}

std::vector<PlayerSpec> EnginesFilePlayers(const Arguments& a) {
  const EnginesFile file = EnginesOption(a);
  if (!file.given) return {};
  std::string error;
  std::optional<std::vector<PlayerSpec>> players = EnginesFilePlayers(file.path, &error);
  if (!players) Fail(error);
  return *players;
}

std::unique_ptr<Plugin> LoadEngine(const std::string& name, const Plugin::Options& options) {
  std::string error;
  std::unique_ptr<Plugin> engine = Plugin::Load(PluginPath(name), options, &error);
  if (!engine) Fail(error);
  return engine;
}

}  // namespace host
