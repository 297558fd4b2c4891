#pragma once
// A player as a value: what names it, read once where it enters (the
// command line, the engines file, the web page's roster) and carried as
// itself from there to the game processes, which open it through the
// table of player kinds (host/lineup/player_kinds.h).
#include <array>
#include <optional>
#include <string>

namespace host {

// An engine program spoken to over an engine protocol, as the command line
// ("nboard[depth=4,dir=/opt/engine]:COMMAND") or the engines file gives it.
struct EngineProgram {
  enum class Protocol { kGtp, kNboard };
  Protocol protocol = Protocol::kGtp;
  std::string command;       // the program and its words, split like a shell's
  std::string name;          // how tables and records call it; empty: from the command
  std::optional<int> depth;  // NBoard "set depth"; none: the engine keeps its own level
  // GTP "time_settings MAIN BYO STONES" (seconds, seconds, stones); none: from --time-limit.
  std::optional<std::array<int, 3>> time_settings;
  std::string dir;  // working directory of the program; empty: the host's
  // sandbox=on: the program runs in a sandbox (host/process/sandbox.h): it
  // reads the system, its own folder and `dir`, writes only a private
  // temporary folder (TMPDIR), and has no network.
  bool sandboxed = false;
};

struct PlayerSpec {
  // The row of the player kinds' table that opens it: "plug-in", "gtp",
  // "nboard".
  std::string kind;
  // How tables, records and file names call it: "Otter", "Otter#2", "edax".
  std::string label;
  // Where it comes from, for people and messages: the plug-in's path, the
  // engine program as it was given.
  std::string source;
  std::string plugin;     // a plug-in: its file
  EngineProgram program;  // an engine program
};

}  // namespace host
