/*
 * Runs a list of games through child processes and gathers a record for each game begun. PlayGames
 * fills running up to the job limit, sending each new process a GameOrder, then waits until a
 * channel has something to read: a GameMove goes to on_move, while a GameRecord or a failure ends
 * that game and frees its place. At the other end ServeGame reads the order, lets PlayTask open
 * both players and play, and sends back the moves, if asked for, and then the record. Tasks are
 * taken in order, and next is the first not yet taken.
 */
#include "host/match/game_pool.h"

#include <ctime>
#include <memory>

#include "host/lineup/player_kinds.h"
#include "host/process/wire.h"
#include "host/process/worker_process.h"

namespace host {

namespace {

// In a game's process: sends each move to the pool as it is made.
class MoveSender : public GameObserver {
 public:
  explicit MoveSender(Channel& to_pool) : to_pool_(to_pool) {}
  void AfterMove(const MoveRecord& move, const game::Position& after) override {
    SendMessage(to_pool_, Encode(GameMove{move, after}));
  }

 private:
  Channel& to_pool_;
};

}  // namespace

GameRecord PlayTask(const GameTask& task, std::optional<double> time_limit,
                    GameObserver* observer) {
  PlayerOptions options;
  options.time_limit = time_limit;
  std::string black_error;
  std::string white_error;
  std::unique_ptr<Player> black = OpenPlayer(task.black, options, &black_error);
  std::unique_ptr<Player> white = OpenPlayer(task.white, options, &white_error);
  GameRecord record;
  if (black && white) {
    record = PlayGame(*black, *white, task.opening, observer);
  } else {
    // Not the player's move that failed, so no forfeit: often the machine
    // (too busy, out of processes) and not the engine is to blame.
    record.date = std::time(nullptr);
    record.start = task.opening.start;
    record.final = task.opening.start;
    // If neither player opened, only black's label and error are given.
    record.unplayed = (black ? task.white.label : task.black.label) +
                      " could not be started: " + (black ? white_error : black_error);
  }
  // Set after the branches because PlayGame's result replaces the whole record; an unplayed game
  // needs these fields too.
  record.time_limit = time_limit;
  record.black = task.black.label;
  record.white = task.white.label;
  return record;
}

int ServeGame(Channel& to_pool) {
  Message message;
  // The exit code is 2 when no readable order came, 1 when the record could not be sent, and 0
  // otherwise.
  if (ReceiveMessage(to_pool, message) != ReceiveStatus::kOk) return 2;
  const std::optional<GameOrder> order = Decode<GameOrder>(message);
  if (!order) return 2;
  MoveSender sender(to_pool);
  const GameRecord record =
      PlayTask(order->task, order->time_limit, order->report_moves ? &sender : nullptr);
  return SendMessage(to_pool, Encode(record)) ? 0 : 1;
}

std::vector<GameRecord> PlayGames(const std::vector<GameTask>& tasks, const PoolOptions& options,
                                  const std::function<void(size_t, const GameRecord&)>& done,
                                  const std::function<bool()>& stop) {
  std::vector<GameRecord> records(tasks.size());
  struct Running {
    size_t index;
    std::unique_ptr<WorkerProcess> process;
  };
  std::vector<Running> running;
  size_t next = 0;
  // At least one: with no places nothing would start while more() stayed true, and the loop below
  // would spin for ever.
  const size_t jobs = static_cast<size_t>(std::max(1, options.jobs));
  auto interrupted = [&] { return options.interrupted && options.interrupted(); };
  auto more = [&] { return next < tasks.size() && !(stop && stop()) && !interrupted(); };
  auto mark_unplayed = [&](size_t index, const std::string& why) {
    GameRecord& record = records[index];
    record.black = tasks[index].black.label;
    record.white = tasks[index].white.label;
    record.start = record.final = tasks[index].opening.start;
    record.date = std::time(nullptr);
    record.unplayed = why;
  };
  // A game whose own process failed: not the players' fault (they run in
  // processes of their own), so no result, and `done` hears why.
  auto not_played = [&](size_t index, const std::string& why) {
    mark_unplayed(index, why);
    if (done) done(index, records[index]);
  };
  // Kills the games in flight (each game's process takes its plug-in
  // workers with it) and marks them unplayed.
  auto abandon = [&] {
    for (Running& game : running) {
      game.process->Stop(std::nullopt, 0.0);
      mark_unplayed(game.index, kAbandoned);
    }
    running.clear();
  };
  while (more() || !running.empty()) {
    if (interrupted()) {
      abandon();
      break;
    }
    while (running.size() < jobs && more()) {
      auto process = std::make_unique<WorkerProcess>();
      std::string error;
      const GameOrder order{tasks[next], options.time_limit, static_cast<bool>(options.on_move)};
      if (!process->Start({"game"}, WorkerProcess::Options{}, &error)) {
        // next moves past a failed start too, so this task's record survives when the list is cut
        // to next at the end.
        not_played(next++, "its process could not be started: " + error);
        continue;
      }
      if (!process->Send(Encode(order))) {
        not_played(next++, "its process did not take its order");
        continue;
      }
      running.push_back({next, std::move(process)});
      if (options.on_start) options.on_start(next);
      ++next;
    }
    if (running.empty()) continue;  // every start failed: nothing to wait for
    std::vector<Channel*> channels;
    for (const Running& game : running) channels.push_back(&game.process->channel());
    const std::vector<size_t> ready = WaitReadable(channels, std::nullopt);
    // Goes from the back, because erase shifts the entries behind it: with 0 and 2 ready, removing
    // 2 first leaves 0 in place, whereas removing 0 first would move the other game to index 1.
    // This relies on ready being in ascending order.
    for (auto it = ready.rbegin(); it != ready.rend(); ++it) {
      const size_t i = *it;
      Running& game = running[i];
      const CallResult result = game.process->Receive(std::nullopt);
      if (result.status == CallStatus::kOk && result.reply.kind == MessageKind::kGameMove) {
        const std::optional<GameMove> report = Decode<GameMove>(result.reply);
        if (report && options.on_move) options.on_move(game.index, report->move, report->after);
        continue;  // the game goes on
      }
      std::optional<GameRecord> record;
      // A record that arrived whole is kept even after an interrupt. Without one, the break below
      // leaves just this inner loop; the game is still in running, so the next pass abandons it
      // with the rest.
      if (result.status == CallStatus::kOk) record = Decode<GameRecord>(result.reply);
      // Ctrl-C in a terminal reaches the game processes too.
      if (!record && interrupted()) break;
      game.process->Stop(std::nullopt, 0.0);  // it has sent all it had
      if (!record) {
        not_played(game.index, "its process " + (result.status == CallStatus::kOk
                                                     ? std::string("sent an unreadable record")
                                                     : result.failure));
        // game refers into running, so it must not be used after this erase.
        running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
      records[game.index] = *record;
      if (done) done(game.index, records[game.index]);
      // Swapping with an empty vector gives the memory back, which clear() need not do. It has to
      // follow done, which may read the moves.
      if (!options.keep_moves) std::vector<MoveRecord>().swap(records[game.index].moves);
      running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  records.resize(next);
  return records;
}

}  // namespace host
