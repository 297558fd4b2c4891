#pragma once
// A command's arguments: its positional words and its options, read as its
// help lists them, and the failures a command reports.
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/input/read_number.h"

namespace host {

// A command's failure: one line for the user and the exit status (1 failed,
// 2 wrong usage).
struct CommandError : std::runtime_error {
  CommandError(const std::string& message, int status)
      : std::runtime_error(message), status(status) {}
  int status;
};

[[noreturn]] void Fail(const std::string& message);
[[noreturn]] void Usage(const std::string& message);

struct Arguments {
  std::vector<std::string> positional;
  std::map<std::string, std::string> options;  // "games" -> "4" for --games 4 or --games=4
};

// The words of `args` from `first` on.  The options a command accepts are
// the ones its help lists (args[0] names the command); each takes a value
// but the flags (--resume), which are given as "".
Arguments Parse(const std::vector<std::string>& args, size_t first);

// --NAME as a positive whole number up to `most`, `fallback` when it is not given.
int PositiveInt(const Arguments& a, const std::string& name, int fallback,
                int most = std::numeric_limits<int>::max());

// The most games a match or a tournament pairing plays: its schedule is made
// before the first game (about 600 bytes a game).
inline constexpr int kMaxGames = 200000;
// --time-limit SECONDS, positive.
std::optional<double> TimeLimit(const Arguments& a);
void ExpectPositional(const Arguments& a, size_t count, const char* what);

}  // namespace host
