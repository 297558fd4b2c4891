#pragma once
// Paths and helpers shared by the host's tests.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/game_board.h"

namespace host_test {

inline std::string OtterPath() { return std::string(PLUGIN_DIR) + "/Otter.rvs"; }
inline std::string BrokenRvsPath() { return std::string(BROKEN_DIR) + "/Broken.rvs"; }
inline std::string BrokenZugPath() { return std::string(BROKEN_DIR) + "/Broken.zug"; }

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

}  // namespace host_test
