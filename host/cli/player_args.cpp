#include "host/cli/player_args.h"

#include <filesystem>

#include "host/cli/arguments.h"
#include "host/external/engine_program.h"
#include "host/external/engines_file.h"
#include "host/external/external_player.h"
#include "host/plugins/plugin_files.h"

namespace host {

namespace {

// The engines file of --engines FILE, or the default one where it exists;
// nullopt when there is none.
std::optional<std::vector<NamedEngine>> NamedEngines(const Arguments& a) {
  const bool given = a.options.count("engines") > 0;
  const std::string file = given ? a.options.at("engines") : DefaultEnginesFile();
  std::error_code ignored;
  if (file.empty() || (!given && !std::filesystem::exists(file, ignored))) return std::nullopt;
  std::string error;
  std::optional<std::vector<NamedEngine>> engines = LoadEnginesFile(file, &error);
  if (!engines) Fail(error);
  return engines;
}

}  // namespace

std::string PluginPath(const std::string& name) {
  std::string error;
  const std::optional<std::string> path = ResolvePlugin(name, &error);
  if (!path) Fail(error);
  return *path;
}

// A player of play, match, tournament: a plug-in's path, an engine program
// ("gtp:COMMAND", "nboard[depth=4]:COMMAND") as given, or an engine of the
// engines file by its name.  A plug-in's name wins over an engine's.
std::string PlayerArg(const std::string& name, const Arguments& a) {
  std::string error;
  if (IsExternalPlayer(name)) {
    if (!ParseEngineProgram(name, &error)) Usage(error);
    return name;
  }
  // A file named with --engines is read (and its faults shown) even when
  // every player is a plug-in.
  const std::optional<std::vector<NamedEngine>> given =
      a.options.count("engines") ? NamedEngines(a) : std::nullopt;
  if (const std::optional<std::string> path = ResolvePlugin(name, &error)) return *path;
  const std::optional<std::vector<NamedEngine>> engines = given ? given : NamedEngines(a);
  if (engines) {
    if (const NamedEngine* engine = FindNamedEngine(*engines, name)) return engine->player_arg;
  }
  Fail(error);
}

std::unique_ptr<Plugin> LoadEngine(const std::string& name, const Plugin::Options& options) {
  std::string error;
  std::unique_ptr<Plugin> engine = Plugin::Load(PluginPath(name), options, &error);
  if (!engine) Fail(error);
  return engine;
}

}  // namespace host
