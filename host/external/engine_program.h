#pragma once
// An external engine as the command line or the engines file gives it:
// "gtp:COMMAND", "nboard:COMMAND", or with settings,
// "nboard[depth=4,dir=/opt/engine,name=Mine,sandbox=on]:COMMAND".  The settings travel
// inside the player argument, so a game process gets the same player.
#include <array>
#include <optional>
#include <string>

namespace host {

struct EngineProgram {
  enum class Protocol { kGtp, kNboard };
  Protocol protocol = Protocol::kGtp;
  std::string command;       // the program and its words, split like a shell's
  std::string name;          // how tables and records call it; empty: from the command
  std::optional<int> depth;  // NBoard "set depth"; none: the engine keeps its own level
  // GTP "time_settings MAIN BYO STONES" (seconds, seconds, stones); none: from --time-limit.
  std::optional<std::array<int, 3>> time_settings;
  std::string dir;  // working directory of the program; empty: the host's
  // sandbox=on: the program runs in a sandbox (sandbox.h): it reads the
  // system, its own folder and `dir`, writes only a private temporary
  // folder (TMPDIR), and has no network.
  bool sandboxed = false;
};

// nullopt and a one-line `error` for a malformed argument or setting.
std::optional<EngineProgram> ParseEngineProgram(const std::string& player_arg, std::string* error);

// The player argument that ParseEngineProgram reads back as `program`.
std::string FormatEngineProgram(const EngineProgram& program);

}  // namespace host
