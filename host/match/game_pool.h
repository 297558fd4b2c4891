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

// A move of game `game` (an index into the tasks) as it is played, and the
// position after it: for showing games live.
using MoveReport =
    std::function<void(size_t game, const MoveRecord& move, const game::Position& after)>;

struct PoolOptions {
  int jobs = 1;
  std::optional<double> time_limit;  // per move
  MoveReport on_move;                // runs in this process; none: no reports are sent
};

// Plays one game in this process.  A plug-in that cannot be loaded loses the
// game by forfeit.
GameRecord PlayTask(const GameTask& task, std::optional<double> time_limit,
                    GameObserver* observer = nullptr);

// Plays every task, at most `jobs` at once, and returns the records in task
// order.  `done` runs in this process as each game ends, in finishing order,
// and `options.on_move` after every move.
// Throws std::runtime_error when a game process fails (not a plug-in: the
// plug-ins run in processes of their own).
std::vector<GameRecord> PlayGames(const std::vector<GameTask>& tasks, const PoolOptions& options,
                                  const std::function<void(size_t, const GameRecord&)>& done);

// How the records travel between processes.
std::string EncodeRecord(const GameRecord& record);
std::optional<GameRecord> DecodeRecord(const std::string& body);

}  // namespace host
