#include "host/lineup/player_names.h"

#include <filesystem>
#include <vector>

#include "host/external/engine_program.h"
#include "host/external/engines_file.h"
#include "host/external/external_player.h"
#include "host/plugins/plugin_files.h"
#include "host/system/path_text.h"

namespace host {

namespace {

// The engines of `file`: nullopt in `engines` when there is no file to read;
// false and `error` when it cannot be read.
bool LoadEngines(const EnginesFile& file, std::optional<std::vector<NamedEngine>>* engines,
                 std::string* error) {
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

std::optional<std::string> ResolvePlayerName(const std::string& name, const EnginesFile& engines,
                                             PlayerNameError* error) {
  std::string message;
  if (IsExternalPlayer(name)) {
    if (ParseEngineProgram(name, &message)) return name;
    *error = {true, message};
    return std::nullopt;
  }
  std::optional<std::vector<NamedEngine>> named;
  if (engines.given && !LoadEngines(engines, &named, &message)) {
    *error = {false, message};
    return std::nullopt;
  }
  std::string not_found;
  if (std::optional<std::string> path = ResolvePlugin(name, &not_found)) return path;
  if (!engines.given && !LoadEngines(engines, &named, &message)) {
    *error = {false, message};
    return std::nullopt;
  }
  if (named) {
    if (const NamedEngine* engine = FindNamedEngine(*named, name)) return engine->player_arg;
  }
  *error = {false, not_found};
  return std::nullopt;
}

}  // namespace host
