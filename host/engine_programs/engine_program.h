#pragma once
// An engine program as the command line gives it: "gtp:COMMAND",
// "nboard:COMMAND", or with settings,
// "nboard[depth=4,dir=/opt/engine,name=Mine,sandbox=on]:COMMAND".  The engines file
// gives the same settings as JSON (host/external/engines_file.h); both are
// checked by ApplyEngineSetting.
#include <optional>
#include <string>

#include "host/player/player_spec.h"

namespace host {

// True when `text` is meant as an engine program ("gtp:", "gtp[", "nboard:",
// "nboard["), whether or not the rest of it is right.
bool NamesEngineProgram(const std::string& text);

// nullopt and a one-line `error` (starting with `text`) for a malformed
// argument or setting.
std::optional<EngineProgram> ParseEngineProgram(const std::string& text, std::string* error);

// Sets `key` ("name", "depth", "time", "dir", "sandbox") of `program` from `value`;
// false and a one-line `error` when the key is unknown, does not belong to
// the program's protocol, or the value is wrong.
bool ApplyEngineSetting(const std::string& key, const std::string& value, EngineProgram& program,
                        std::string* error);

// The program in the command line's form, settings in a fixed order: what
// tables and messages show as its source.
std::string FormatEngineProgram(const EngineProgram& program);

// The player `program` is, labelled by its kind; `source` is how it was
// given (empty: FormatEngineProgram).
PlayerSpec ProgramSpec(const EngineProgram& program, const std::string& source = "");

}  // namespace host
