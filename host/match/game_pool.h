#pragma once
// Plays many games, several at a time, each in a process of its own (which
// in turn runs one worker per engine).
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "host/match/referee.h"
#include "host/player/player_spec.h"
#include "host/process/wire.h"

namespace host {

struct GameTask {
  PlayerSpec black;
  PlayerSpec white;
  Line opening;
  // Its place in the whole schedule, from 0: a shard or a resumed match
  // plays some of the games, numbered as in the whole.  Not sent.
  size_t number = 0;
};

// A move of game `game` (an index into the tasks) as it is played, and the
// position after it: for showing games live.
using MoveReport =
    std::function<void(size_t game, const MoveRecord& move, const game::Position& after)>;

// The `unplayed` reason of a game abandoned when the pool was interrupted.
inline constexpr const char* kAbandoned = "abandoned: the match was interrupted";

struct PoolOptions {
  int jobs = 1;
  std::optional<double> time_limit;           // per move
  MoveReport on_move;                         // runs in this process; none: no reports are sent
  std::function<void(size_t game)> on_start;  // a game handed to its process
  // false: a game's moves are dropped once `done` has seen them, and the
  // records returned hold the players, start, final board and any forfeit:
  // a long match then needs no more memory at its end than at its start.
  bool keep_moves = true;
  // Checked whenever a game ends or the pool wakes: once it returns true the
  // games running are abandoned (their processes killed, their records
  // marked unplayed) and no further game starts.  For Ctrl-C.
  std::function<bool()> interrupted;
};

// Plays one game in this process.  When a player cannot be started (a
// plug-in that cannot be loaded, a program that does not start), no game is
// played: the record says why in `unplayed`.
GameRecord PlayTask(const GameTask& task, std::optional<double> time_limit,
                    GameObserver* observer = nullptr);

// The body of a game process (reversi-worker game): reads its GameOrder
// from `to_pool`, plays it and sends the record back.  Returns the exit code.
int ServeGame(Channel& to_pool);

// Plays every task, at most `jobs` at once, and returns the records in task
// order.  `done` runs in this process as each game ends, in finishing order,
// and `options.on_move` after every move.  Once `stop` (if given) returns true
// no further game starts: the games running finish, and the records returned
// are those of the tasks started (with `options.interrupted`, those abandoned
// marked unplayed; `done` does not see them).
// A game whose own process fails (not a plug-in: the plug-ins run in
// processes of their own) is not played: its record says why in `unplayed`
// and `done` sees it.
std::vector<GameRecord> PlayGames(const std::vector<GameTask>& tasks, const PoolOptions& options,
                                  const std::function<void(size_t, const GameRecord&)>& done,
                                  const std::function<bool()>& stop = nullptr);

// How the records travel between processes.
template <>
struct Wire<game::Position> {
  static auto Fields(auto& p) { return std::tie(p.black, p.white, p.to_move); }
};
template <>
struct Wire<MoveRecord> {
  static auto Fields(auto& m) {
    return std::tie(m.colour, m.square, m.opening, m.remark, m.score, m.seconds);
  }
};
template <>
struct Wire<Forfeit> {
  static auto Fields(auto& f) { return std::tie(f.loser, f.failure, f.reason); }
};
// A move of a game still being played, for PoolOptions::on_move.
struct GameMove {
  MoveRecord move;
  game::Position after;
};
template <>
struct Wire<GameMove> {
  static constexpr MessageKind kKind = MessageKind::kGameMove;
  static auto Fields(auto& m) { return std::tie(m.move, m.after); }
};
// The game a game process is to play.
struct GameOrder {
  GameTask task;
  std::optional<double> time_limit;
  bool report_moves = false;  // send a GameMove after every move
};
// A player travels as itself: the game process opens it without reading
// any text again.
template <>
struct Wire<EngineProgram> {
  static auto Fields(auto& p) {
    return std::tie(p.protocol, p.command, p.name, p.depth, p.time_settings, p.dir);
  }
};
template <>
struct Wire<PlayerSpec> {
  static auto Fields(auto& p) { return std::tie(p.kind, p.label, p.source, p.plugin, p.program); }
};
template <>
struct Wire<Line> {
  static auto Fields(auto& l) { return std::tie(l.start, l.moves, l.final); }
};
template <>
struct Wire<GameTask> {
  static auto Fields(auto& t) { return std::tie(t.black, t.white, t.opening); }
};
template <>
struct Wire<GameOrder> {
  static constexpr MessageKind kKind = MessageKind::kGameOrder;
  static auto Fields(auto& o) { return std::tie(o.task, o.time_limit, o.report_moves); }
};
template <>
struct Wire<GameRecord> {
  static constexpr MessageKind kKind = MessageKind::kGameRecord;
  static auto Fields(auto& r) {
    return std::tie(r.black, r.white, r.date, r.start, r.final, r.moves, r.forfeit, r.time_limit,
                    r.unplayed);
  }
};

}  // namespace host
