#pragma once
// Paths and helpers shared by the host's tests.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/game_board.h"
#include "host/lineup/player_kinds.h"
#include "host/lineup/player_names.h"
#include "host/match/referee.h"
#include "host/notation/ggf.h"

namespace host_test {

inline std::string OtterPath() { return std::string(PLUGIN_DIR) + "/Otter.rvs"; }
inline std::string BrokenRvsPath() { return std::string(BROKEN_DIR) + "/Broken.rvs"; }
inline std::string BrokenZugPath() { return std::string(BROKEN_DIR) + "/Broken.zug"; }

// The player a test writes as text: a plug-in's path or an engine program
// ("gtp:python3 fake_gtp.py good").  A malformed program is a fault of the
// test: it yields a player of no kind, which fails to open.
inline host::PlayerSpec Player(const std::string& text) {
  std::string error;
  const std::optional<host::PlayerSpec> player = host::ReadPlayerText(text, &error);
  return player ? *player : host::PlayerSpec{"", "player", text + " (" + error + ")", "", {}};
}

// The players of a match or tournament, labelled.
inline std::vector<host::PlayerSpec> Lineup(const std::vector<std::string>& texts) {
  std::vector<host::PlayerSpec> players;
  for (const std::string& text : texts) players.push_back(Player(text));
  return host::LabelPlayers(players);
}

// Sets environment variables for one test (the worker processes inherit
// them) and puts the old values back afterwards.
class ScopedEnv {
 public:
  ScopedEnv() = default;
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  ~ScopedEnv() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) {
        setenv(it->first.c_str(), it->second->c_str(), 1);
      } else {
        unsetenv(it->first.c_str());
      }
    }
  }
  ScopedEnv& Set(const std::string& name, const std::string& value) {
    const char* old = std::getenv(name.c_str());
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    setenv(name.c_str(), value.c_str(), 1);
    return *this;
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "reversi-test-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A file for a Broken plug-in's call log (BROKEN_LOG) that its sandbox lets
// it write: in the settings store of a private XDG_CONFIG_HOME, the one
// folder a sandboxed plug-in may write in.
inline std::string PluginLogIn(const TempDir& dir, ScopedEnv& env, const std::string& name) {
  const std::string store = dir.path() + "/reversi-registry";
  std::filesystem::create_directories(store);
  env.Set("XDG_CONFIG_HOME", dir.path());
  return store + "/" + name;
}

inline uint64_t Bits(std::initializer_list<const char*> squares) {
  uint64_t mask = 0;
  for (const char* s : squares) mask |= game::SquareBit(game::ParseSquare(s));
  return mask;
}

// White to move cannot (its discs cannot flank the cornered a1); black then
// plays c1 or c3, white passes again, and black's next move wipes white out:
// two passes and a game that ends with 59 empty squares.
inline game::Position TwoPassPosition() {
  game::Position p;
  p.black = Bits({"a1"});
  p.white = Bits({"b1", "b2"});
  p.to_move = game::Colour::White;
  return p;
}

// The stem of a match's record files for game `index`: "007-Black-White".
inline std::string RecordStem(size_t index, const host::GameRecord& game) {
  char number[16];
  std::snprintf(number, sizeof number, "%03zu", index + 1);
  return std::string(number) + "-" + game.black + "-" + game.white;
}

// The GGF record file that a match wrote to `dir` for game `index`, read and
// replayed: its final position, or none with the reason in `error`.
inline std::optional<game::Position> ReplayRecordFile(const std::string& dir, size_t index,
                                                      const host::GameRecord& game,
                                                      std::string* error) {
  const std::filesystem::path path =
      std::filesystem::path(dir) / (RecordStem(index, game) + ".ggf");
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  const std::optional<host::GgfGame> ggf = host::ParseGgf(text.str(), error);
  if (!ggf) {
    *error = path.string() + ": " + *error;
    return std::nullopt;
  }
  return host::ReplayGgf(*ggf, error);
}

}  // namespace host_test
