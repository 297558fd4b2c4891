/*
 * Turns the text for a player into a PlayerSpec. ResolvePlayerName tries in turn an engine
 * program, a plug-in and an entry of the engines file, and returns the first that fits;
 * ReadPlayerText goes only by the form of the text. LoadEngines tells a file that need not be
 * there from one that fails to load, so that only the second stops the search.
 */
#include "host/lineup/player_names.h"

#include <filesystem>
#include <vector>

#include "host/engine_programs/engine_program.h"
#include "host/engine_programs/engines_file.h"
#include "host/plugins/plugin_files.h"
#include "host/plugins/plugin_player.h"
#include "host/system/path_text.h"

namespace host {

namespace {

// The engines of `file`: nullopt in `engines` when there is no file to read;
// false and `error` when it cannot be read.
bool LoadEngines(const EnginesFile& file, std::optional<std::vector<NamedEngine>>* engines,
                 std::string* error) {
  // The overload taking an error_code does not throw; a check that fails answers false, so a
  // default file that cannot be looked at counts as absent.
  std::error_code ignored;
  if (file.path.empty() ||
      (!file.given && !std::filesystem::exists(PathFromUtf8(file.path), ignored))) {
    engines->reset();
    return true;
  }
  *engines = LoadEnginesFile(file.path, error);
  return engines->has_value();
}

}  // namespace

std::optional<PlayerSpec> ResolvePlayerName(const std::string& name, const EnginesFile& engines,
                                            PlayerNameError* error) {
  std::string message;
  if (NamesEngineProgram(name)) {
    // Text in a program's form that does not parse ends the search here; it is not tried as a
    // plug-in or an engine name.
    if (std::optional<EngineProgram> program = ParseEngineProgram(name, &message)) {
      return ProgramSpec(*program, name);
    }
    *error = {true, message};
    return std::nullopt;
  }
  std::optional<std::vector<NamedEngine>> named;
  if (engines.given && !LoadEngines(engines, &named, &message)) {
    *error = {false, message};
    return std::nullopt;
  }
  // Held apart from message, since this text is reported only if the engines file has no such name
  // either.
  std::string not_found;
  if (std::optional<std::string> path = ResolvePlugin(name, &not_found)) return PluginSpec(*path);
  if (!engines.given && !LoadEngines(engines, &named, &message)) {
    *error = {false, message};
    return std::nullopt;
  }
  if (named) {
    if (const NamedEngine* engine = FindNamedEngine(*named, name)) return engine->player;
  }
  *error = {false, not_found};
  return std::nullopt;
}

std::optional<std::vector<PlayerSpec>> EnginesFilePlayers(const std::string& path,
                                                          std::string* error) {
  const std::optional<std::vector<NamedEngine>> engines = LoadEnginesFile(path, error);
  if (!engines) return std::nullopt;
  std::vector<PlayerSpec> players;
  for (const NamedEngine& engine : *engines) players.push_back(engine.player);
  return players;
}

std::optional<PlayerSpec> ReadPlayerText(const std::string& text, std::string* error) {
  if (!NamesEngineProgram(text)) return PluginSpec(text);
  const std::optional<EngineProgram> program = ParseEngineProgram(text, error);
  if (!program) return std::nullopt;
  return ProgramSpec(*program, text);
}

}  // namespace host
