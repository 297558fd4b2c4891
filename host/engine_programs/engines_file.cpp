/*
 * Turns a JSON list of engines into players that can be looked up by name. The loader reads a
 * bounded amount of the file, parses it without exceptions and passes each element to a checker,
 * which builds an engine program setting by setting through ApplyEngineSetting and wraps it as a
 * player. The first wrong entry fails the whole load, so a caller gets either the complete list or
 * one error line. Lookup ignores case, and the loader uses that same lookup to refuse duplicate
 * names.
 */
#include "host/engine_programs/engines_file.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "host/engine_programs/engine_program.h"
#include "host/input/text.h"
#include "host/system/arguments.h"
#include "host/system/path_text.h"

namespace host {

namespace {

using Json = nlohmann::json;

// Larger than any sensible list of engines; a bigger file is a mistake.
constexpr size_t kMaxFileBytes = 1 << 20;

// An absent optional key and a value of the wrong type both give nullopt; only the second writes
// `error`. A caller reading an optional key therefore has to pass an empty string and look at it
// afterwards.
std::optional<std::string> Text(const Json& entry, const char* key, bool needed,
                                std::string* error) {
  if (!entry.contains(key)) {
    if (needed && error) *error = std::string("\"") + key + "\" is missing";
    return std::nullopt;
  }
  if (!entry[key].is_string()) {
    if (error) *error = std::string("\"") + key + "\" must be a string";
    return std::nullopt;
  }
  return entry[key].get<std::string>();
}

// One entry as a player; nullopt and `error` when it is wrong.
std::optional<NamedEngine> Entry(const Json& entry, std::string* error) {
  if (!entry.is_object()) {
    *error = "each engine is an object {\"name\": ..., \"protocol\": ..., \"command\": ...}";
    return std::nullopt;
  }
  // Unknown keys are refused rather than skipped, so a misspelt "dept" is reported instead of
  // leaving the engine at its default depth.
  for (const auto& [key, value] : entry.items()) {
    static const char* const known[] = {"name", "protocol", "command", "depth",
                                        "time", "dir",      "sandbox"};
    if (std::find(std::begin(known), std::end(known), key) == std::end(known)) {
      *error =
          "unknown key \"" + key + "\" (keys: name, protocol, command, depth, time, dir, sandbox)";
      return std::nullopt;
    }
  }
  // Each lookup runs only if the one before it succeeded, so `error` keeps the first problem and
  // the single test of `command` below covers all three.
  const std::optional<std::string> name = Text(entry, "name", true, error);
  const std::optional<std::string> protocol =
      name ? Text(entry, "protocol", true, error) : std::nullopt;
  const std::optional<std::string> command =
      protocol ? Text(entry, "command", true, error) : std::nullopt;
  if (!command) return std::nullopt;
  if (*protocol != "gtp" && *protocol != "nboard") {
    *error = "\"protocol\" is \"gtp\" or \"nboard\", not \"" + *protocol + "\"";
    return std::nullopt;
  }
  // The settings are checked as the command line's are, each value as it
  // stands in the JSON: a folder may hold any character.
  EngineProgram program;
  // The protocol has to be set before any setting is applied, because ApplyEngineSetting refuses
  // keys that do not belong to the program's protocol.
  program.protocol =
      *protocol == "gtp" ? EngineProgram::Protocol::kGtp : EngineProgram::Protocol::kNboard;
  program.command = *command;
  if (!ApplyEngineSetting("name", *name, program, error)) return std::nullopt;
  // Depth is the one setting written as a JSON number. It is turned back into text for the shared
  // check: 10 becomes "10", while 10.5 and "10" in quotes are refused here.
  if (entry.contains("depth")) {
    if (!entry["depth"].is_number_integer()) {
      *error = "\"depth\" must be a whole number";
      return std::nullopt;
    }
    const std::string depth = std::to_string(entry["depth"].get<long long>());
    if (!ApplyEngineSetting("depth", depth, program, error)) return std::nullopt;
  }
  for (const char* key : {"time", "dir", "sandbox"}) {
    std::string why;
    // `why` starts empty for each key, so text in it means a wrong type, and nullopt without text
    // means the key was left out.
    const std::optional<std::string> value = Text(entry, key, false, &why);
    if (!why.empty()) {
      *error = why;
      return std::nullopt;
    }
    if (value && !ApplyEngineSetting(key, *value, program, error)) return std::nullopt;
  }
  return NamedEngine{*name, ProgramSpec(program)};
}

}  // namespace

// A file that cannot be opened is an error like any other, while an empty list "[]" loads as zero
// engines.
std::optional<std::vector<NamedEngine>> LoadEnginesFile(const std::string& path,
                                                        std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<std::vector<NamedEngine>> {
    if (error) *error = path + ": " + why;
    return std::nullopt;
  };
  std::ifstream file(PathFromUtf8(path), std::ios::binary);
  if (!file) return fail("cannot be read");
  // Read, not measured: a device or a pipe (/dev/zero, a FIFO) has no size
  // to ask for and may never end.
  std::string text(kMaxFileBytes + 1, '\0');
  file.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(file.gcount()));
  if (text.size() > kMaxFileBytes) return fail("is larger than 1 MiB: not an engines file");
  // With exceptions turned off, a syntax error comes back as a discarded value, which must be
  // tested before the value is used. An empty file ends up here too.
  const Json list = Json::parse(text, nullptr, false);
  if (list.is_discarded()) return fail("is not valid JSON");
  if (!list.is_array()) return fail("must hold a list of engines: [{...}, ...]");
  std::vector<NamedEngine> engines;
  for (size_t i = 0; i < list.size(); ++i) {
    std::string why;
    const std::optional<NamedEngine> engine = Entry(list[i], &why);
    // Entries are counted from 1 in messages, so list[0] is "engine 1".
    const std::string which = "engine " + std::to_string(i + 1);
    if (!engine) return fail(which + ": " + why);
    // Compared without case, as lookups are: "Edax" after "edax" is refused, since the second
    // could never be found.
    if (FindNamedEngine(engines, engine->name)) {
      return fail(which + ": the name \"" + engine->name + "\" is used twice");
    }
    engines.push_back(*engine);
  }
  return engines;
}

// A variable that is set but empty counts as not set, so the path never starts at the file
// system's root by accident.
std::string DefaultEnginesFile() {
#if defined(_WIN32)
  // Each user's roaming settings, where Windows programs keep theirs; HOME
  // and XDG_CONFIG_HOME are not set there.
  if (const auto data = EnvironmentValue("APPDATA"); data && !data->empty()) {
    return *data + "\\reversi\\engines.json";
  }
#else
  if (const auto config = EnvironmentValue("XDG_CONFIG_HOME"); config && !config->empty()) {
    return *config + "/reversi/engines.json";
  }
  if (const auto home = EnvironmentValue("HOME"); home && !home->empty()) {
    return *home + "/.config/reversi/engines.json";
  }
#endif
  return "";
}

// The pointer refers into `engines`, so it is good only while that vector lives and is not
// changed.
const NamedEngine* FindNamedEngine(const std::vector<NamedEngine>& engines,
                                   const std::string& name) {
  const std::string wanted = Lower(name);
  for (const NamedEngine& engine : engines) {
    if (Lower(engine.name) == wanted) return &engine;
  }
  return nullptr;
}

}  // namespace host
