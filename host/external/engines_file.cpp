/*
 * Reads a JSON list of engines and turns each entry into the same player argument that the command
 * line accepts. An entry is checked key by key, assembled into one string and then run through
 * ParseEngineProgram, so settings are judged by one set of rules. The first wrong entry makes the
 * whole load fail, with its position in the message. Lookup by name ignores case, and loading uses
 * that lookup to refuse duplicates.
 */
#include "host/external/engines_file.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "host/external/engine_program.h"

namespace host {

namespace {

using Json = nlohmann::json;

// Larger than any sensible list of engines; a bigger file is a mistake.
constexpr std::streamoff kMaxFileBytes = 1 << 20;

std::string Lower(std::string text) {
  // The cast to unsigned char matters: tolower is undefined for negative values other than EOF,
  // and bytes above 127 are negative where char is signed.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::optional<std::string> Text(const Json& entry, const char* key, bool needed,
                                std::string* error) {
  // An absent optional key gives nullopt with `error` untouched, while a wrong type also sets it;
  // the caller tells the two apart by the message.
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

// One entry as a player argument; nullopt and `error` when it is wrong.
std::optional<NamedEngine> Entry(const Json& entry, std::string* error) {
  if (!entry.is_object()) {
    *error = "each engine is an object {\"name\": ..., \"protocol\": ..., \"command\": ...}";
    return std::nullopt;
  }
  for (const auto& [key, value] : entry.items()) {
    static const char* const known[] = {"name", "protocol", "command", "depth",
                                        "time", "dir",      "sandbox"};
    if (std::find(std::begin(known), std::end(known), key) == std::end(known)) {
      *error =
          "unknown key \"" + key + "\" (keys: name, protocol, command, depth, time, dir, sandbox)";
      return std::nullopt;
    }
  }
  const std::optional<std::string> name = Text(entry, "name", true, error);
  // Each text is read only if the one before was found, so the first error is the one reported.
  const std::optional<std::string> protocol =
      name ? Text(entry, "protocol", true, error) : std::nullopt;
  const std::optional<std::string> command =
      protocol ? Text(entry, "command", true, error) : std::nullopt;
  if (!command) return std::nullopt;
  if (*protocol != "gtp" && *protocol != "nboard") {
    *error = "\"protocol\" is \"gtp\" or \"nboard\", not \"" + *protocol + "\"";
    return std::nullopt;
  }
  // The settings go through the same reader as the command line's.
  std::string settings = "name=" + *name;
  if (entry.contains("depth")) {
    if (!entry["depth"].is_number_integer()) {
      *error = "\"depth\" must be a whole number";
      return std::nullopt;
    }
    settings += ",depth=" + std::to_string(entry["depth"].get<long long>());
  }
  for (const char* key : {"time", "dir", "sandbox"}) {
    std::string why;
    const std::optional<std::string> value = Text(entry, key, false, &why);
    if (!why.empty()) {
      *error = why;
      return std::nullopt;
    }
    if (!value) continue;
    // In the bracketed form a comma separates settings and a ] closes them.
    if (value->find_first_of(",]") != std::string::npos) {
      *error = std::string("\"") + key + "\" may not hold a comma or a ]";
      return std::nullopt;
    }
    settings += std::string(",") + key + "=" + *value;
  }
  // A gtp entry named rhino with time 300/0/0 and command gtp-rhino becomes
  // gtp[name=rhino,time=300/0/0]:gtp-rhino.
  const std::string player_arg = *protocol + "[" + settings + "]:" + *command;
  std::string why;
  if (!ParseEngineProgram(player_arg, &why)) {
    // The reader's message starts with the argument; the entry is named instead.
    *error = why.rfind(player_arg + ": ", 0) == 0 ? why.substr(player_arg.size() + 2) : why;
    return std::nullopt;
  }
  return NamedEngine{*name, player_arg};
}

}  // namespace

std::optional<std::vector<NamedEngine>> LoadEnginesFile(const std::string& path,
                                                        std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<std::vector<NamedEngine>> {
    if (error) *error = path + ": " + why;
    return std::nullopt;
  };
  std::ifstream file(path, std::ios::binary);
  if (!file) return fail("cannot be read");
  file.seekg(0, std::ios::end);
  // The size is checked before the content is read into memory; exactly 1048576 bytes still pass.
  if (file.tellg() > kMaxFileBytes) return fail("is larger than 1 MiB: not an engines file");
  file.seekg(0);
  std::ostringstream text;
  text << file.rdbuf();
  // With exceptions turned off, a syntax error gives a discarded value to test for.
  const Json list = Json::parse(text.str(), nullptr, false);
  if (list.is_discarded()) return fail("is not valid JSON");
  if (!list.is_array()) return fail("must hold a list of engines: [{...}, ...]");
  std::vector<NamedEngine> engines;
  for (size_t i = 0; i < list.size(); ++i) {
    std::string why;
    // Entry writes through its error pointer without a null test, so it gets a local string even
    // when the caller passed none.
    const std::optional<NamedEngine> engine = Entry(list[i], &why);
    const std::string which = "engine " + std::to_string(i + 1);
    if (!engine) return fail(which + ": " + why);
    // Edax and edax count as the same name, since a lookup would only reach the first.
    if (FindNamedEngine(engines, engine->name)) {
      return fail(which + ": the name \"" + engine->name + "\" is used twice");
    }
    engines.push_back(*engine);
  }
  return engines;
}

std::string DefaultEnginesFile() {
  // A variable that is set but empty counts as unset.
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config) {
    return std::string(config) + "/reversi/engines.json";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::string(home) + "/.config/reversi/engines.json";
  }
  return "";
}

const NamedEngine* FindNamedEngine(const std::vector<NamedEngine>& engines,
                                   const std::string& name) {
  const std::string wanted = Lower(name);
  for (const NamedEngine& engine : engines) {
    // The pointer is into the caller's vector and must not be used after that vector is changed or
    // destroyed.
    if (Lower(engine.name) == wanted) return &engine;
  }
  return nullptr;
}

}  // namespace host
