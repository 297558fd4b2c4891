#pragma once
// Plays many games, several at a time, each in a process of its own (which
// in turn runs one worker per engine).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/match/referee.h"

namespace host {

struct PlayerSpec {
  std::string spec;   // what OpenPlayer opens: a plug-in file
  std::string label;  // how records and tables name it, "Otter"
};

struct GameTask {
  PlayerSpec black;
  PlayerSpec white;
  Line opening;
};

struct PoolOptions {
  int jobs = 1;
  std::optional<double> time_limit;  // per move
};

// Plays one game in this process.  A plug-in that cannot be loaded loses the
// game by forfeit.
GameRecord PlayTask(const GameTask& task, std::optional<double> time_limit);

// Plays every task, at most `jobs` at once, and returns the records in task
// order.  `done` runs in this process as each game ends, in finishing order.
// Once `stop` (if given) returns true no further game starts: the games
// running finish, and the records returned are those of the tasks started.
// Throws std::runtime_error when a game process fails (not a plug-in: the
// plug-ins run in processes of their own).
std::vector<GameRecord> PlayGames(const std::vector<GameTask>& tasks, const PoolOptions& options,
                                  const std::function<void(size_t, const GameRecord&)>& done,
                                  const std::function<bool()>& stop = nullptr);

// How the records travel between processes.
std::string EncodeRecord(const GameRecord& record);
std::optional<GameRecord> DecodeRecord(const std::string& body);

}  // namespace host
