/*
 * Translates between the text form of an engine program, such as nboard[depth=4]:COMMAND, and the
 * EngineProgram structure. ParseEngineProgram reads the protocol, then hands each setting to
 * ApplyEngineSetting, and takes the rest as the command. FormatEngineProgram writes the text back,
 * and ProgramSpec wraps a program as a player.
 */
#include "host/engine_programs/engine_program.h"

#include <vector>

#include "host/engine_programs/external_player.h"
#include "host/input/read_number.h"

namespace host {

namespace {

// Keeps empty parts: "300//0" gives three, the middle one empty, and an empty text gives one empty
// part.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

// Names end up in tables and record file names: one printable word.
bool GoodName(const std::string& name) {
  // The limit counts bytes, so a UTF-8 name with accented letters reaches it sooner.
  if (name.empty() || name.size() > 40) return false;
  for (char c : name) {
    // Through unsigned char the bytes of UTF-8 letters lie above 0x7f and pass; as negative chars
    // they would count as control characters.
    const unsigned char u = static_cast<unsigned char>(c);
    if (u <= ' ' || u == 0x7f || c == '/' || c == '\\' || c == ',' || c == ']' || c == '[') {
      return false;
    }
  }
  return true;
}

}  // namespace

// The protocol must be set beforehand, as depth and time are checked against it. A key given twice
// keeps its last value.
bool ApplyEngineSetting(const std::string& key, const std::string& value, EngineProgram& program,
                        std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (key == "name") {
    if (!GoodName(value))
      return fail("name=" + value + ": a name is one word of up to 40 characters");
    program.name = value;
  } else if (key == "depth") {
    if (program.protocol != EngineProgram::Protocol::kNboard)
      return fail("depth is an NBoard setting");
    // Assigned before it is checked, so a refused value leaves depth empty; after a failure the
    // program is not to be used.
    program.depth = ReadNumberIn(value, 1, 60);
    if (!program.depth) return fail("depth=" + value + ": a depth is a whole number from 1 to 60");
  } else if (key == "time") {
    if (program.protocol != EngineProgram::Protocol::kGtp) return fail("time is a GTP setting");
    const std::vector<std::string> parts = Split(value, '/');
    std::array<int, 3> numbers{};
    // Also guards the loop: parts[i] is read only when there are exactly three parts.
    bool good = parts.size() == 3;
    for (size_t i = 0; good && i < 3; ++i) {
      const std::optional<int> number = ReadNumberIn(parts[i], 0, 1000000);
      good = number.has_value();
      if (good) numbers[i] = *number;
    }
    if (!good) return fail("time=" + value + ": time is MAIN/BYO/STONES, e.g. time=300/0/0");
    // Stored only once all three numbers are read, so a bad time leaves the earlier one in place.
    program.time_settings = numbers;
  } else if (key == "dir") {
    if (value.empty()) return fail("dir= needs a folder");
    program.dir = value;
  } else if (key == "sandbox") {
    if (value != "on" && value != "off") return fail("sandbox=" + value + ": sandbox is on or off");
    program.sandboxed = value == "on";
  } else {
    // A new key needs its branch above, its name in this message and its line in
    // FormatEngineProgram.
    return fail("unknown setting \"" + key + "\" (settings: name, depth, time, dir, sandbox)");
  }
  return true;
}

// The prefixes include the : or [, so a plug-in called gtpfoo is not taken for a program. A match
// does not mean the text is well formed: "gtp[x" passes here and fails in ParseEngineProgram.
bool NamesEngineProgram(const std::string& text) {
  for (const char* prefix : {"gtp:", "gtp[", "nboard:", "nboard["}) {
    if (text.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

// `at` marks how far the text is read. In nboard[depth=4]:edax it goes from 6, the bracket, to 15,
// the colon, and the command starts at 16.
std::optional<EngineProgram> ParseEngineProgram(const std::string& player_arg, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<EngineProgram> {
    if (error) *error = player_arg + ": " + why;
    return std::nullopt;
  };
  EngineProgram program;
  size_t at = 0;
  if (player_arg.rfind("gtp", 0) == 0) {
    program.protocol = EngineProgram::Protocol::kGtp;
    at = 3;
  } else if (player_arg.rfind("nboard", 0) == 0) {
    program.protocol = EngineProgram::Protocol::kNboard;
    at = 6;
  } else {
    return fail("an engine program is gtp:COMMAND or nboard:COMMAND");
  }
  if (at < player_arg.size() && player_arg[at] == '[') {
    // The first ] ends the settings and each comma separates two, so neither can stand inside a
    // value.
    const size_t close = player_arg.find(']', at);
    if (close == std::string::npos) return fail("the settings lack their closing ]");
    const std::string settings = player_arg.substr(at + 1, close - at - 1);
    // Lets gtp[]:COMMAND through; Split would return one empty part, which is not KEY=VALUE.
    if (!settings.empty()) {
      for (const std::string& setting : Split(settings, ',')) {
        // Only the first = separates, so a value may contain more of them.
        const size_t equals = setting.find('=');
        if (equals == std::string::npos) return fail("\"" + setting + "\" is not KEY=VALUE");
        std::string why;
        if (!ApplyEngineSetting(setting.substr(0, equals), setting.substr(equals + 1), program,
                                &why)) {
          return fail(why);
        }
      }
    }
    at = close + 1;
  }
  if (at >= player_arg.size() || player_arg[at] != ':') {
    return fail("an engine program is gtp:COMMAND or nboard:COMMAND");
  }
  program.command = player_arg.substr(at + 1);
  return program;
}

// Writes the settings that are set, in a fixed order, so programs that differ only in the order
// their settings were typed give the same text.
std::string FormatEngineProgram(const EngineProgram& program) {
  std::vector<std::string> settings;
  if (!program.name.empty()) settings.push_back("name=" + program.name);
  if (program.depth) settings.push_back("depth=" + std::to_string(*program.depth));
  if (program.time_settings) {
    const std::array<int, 3>& t = *program.time_settings;
    settings.push_back("time=" + std::to_string(t[0]) + "/" + std::to_string(t[1]) + "/" +
                       std::to_string(t[2]));
  }
  if (!program.dir.empty()) settings.push_back("dir=" + program.dir);
  if (program.sandboxed) settings.push_back("sandbox=on");
  std::string text = program.protocol == EngineProgram::Protocol::kGtp ? "gtp" : "nboard";
  if (!settings.empty()) {
    text += "[";
    for (size_t i = 0; i < settings.size(); ++i) text += (i ? "," : "") + settings[i];
    text += "]";
  }
  return text + ":" + program.command;
}

PlayerSpec ProgramSpec(const EngineProgram& program, const std::string& source) {
  PlayerSpec player_spec;
  player_spec.kind = program.protocol == EngineProgram::Protocol::kGtp ? "gtp" : "nboard";
  player_spec.program = program;
  player_spec.label = ExternalLabel(program);
  // Without a source of its own, the player is described by the text that ParseEngineProgram
  // reads.
  player_spec.source = source.empty() ? FormatEngineProgram(program) : source;
  return player_spec;
}

}  // namespace host
