#include "host/match/game_pool.h"

#include <poll.h>

#include <memory>
#include <stdexcept>

#include "host/player/open_player.h"
#include "host/plugins/wire.h"
#include "host/plugins/worker_process.h"

namespace host {

namespace {

void PutPosition(BodyWriter& out, const game::Position& p) {
  out.Int(static_cast<int64_t>(p.black)).Int(static_cast<int64_t>(p.white));
  out.Int(p.to_move == game::Colour::Black ? 0 : 1);
}

game::Position GetPosition(BodyReader& in) {
  game::Position p;
  p.black = static_cast<uint64_t>(in.Int());
  p.white = static_cast<uint64_t>(in.Int());
  p.to_move = in.Int() == 0 ? game::Colour::Black : game::Colour::White;
  return p;
}

game::Colour GetColour(BodyReader& in) {
  return in.Int() == 0 ? game::Colour::Black : game::Colour::White;
}

int64_t ColourCode(game::Colour colour) { return colour == game::Colour::Black ? 0 : 1; }

}  // namespace

std::string EncodeRecord(const GameRecord& record) {
  BodyWriter out;
  out.Bytes(record.black).Bytes(record.white).Int(record.date);
  PutPosition(out, record.start);
  PutPosition(out, record.final);
  out.Int(static_cast<int64_t>(record.moves.size()));
  for (const MoveRecord& move : record.moves) {
    out.Int(ColourCode(move.colour)).Int(move.square).Int(move.opening).Bytes(move.remark);
    out.Int(move.score.has_value()).Double(move.score.value_or(0.0)).Double(move.seconds);
  }
  out.Int(record.forfeit.has_value());
  if (record.forfeit) {
    out.Int(ColourCode(record.forfeit->loser))
        .Int(static_cast<int64_t>(record.forfeit->failure))
        .Bytes(record.forfeit->reason);
  }
  out.Int(record.time_limit.has_value()).Double(record.time_limit.value_or(0.0));
  return out.body();
}

std::optional<GameRecord> DecodeRecord(const std::string& body) {
  BodyReader in(body);
  GameRecord record;
  record.black = in.Bytes();
  record.white = in.Bytes();
  record.date = static_cast<std::time_t>(in.Int());
  record.start = GetPosition(in);
  record.final = GetPosition(in);
  const int64_t count = in.Int();
  if (!in.ok() || count < 0 || count > 200) return std::nullopt;
  for (int64_t i = 0; i < count; ++i) {
    MoveRecord move;
    move.colour = GetColour(in);
    move.square = static_cast<int>(in.Int());
    move.opening = in.Int() != 0;
    move.remark = in.Bytes();
    const bool has_score = in.Int() != 0;
    const double score = in.Double();
    if (has_score) move.score = score;
    move.seconds = in.Double();
    record.moves.push_back(move);
  }
  if (in.Int() != 0) {
    Forfeit forfeit;
    forfeit.loser = GetColour(in);
    forfeit.failure = static_cast<Failure>(in.Int());
    forfeit.reason = in.Bytes();
    record.forfeit = forfeit;
  }
  const bool has_limit = in.Int() != 0;
  const double limit = in.Double();
  if (has_limit) record.time_limit = limit;
  if (!in.ok() || !in.AtEnd()) return std::nullopt;
  return record;
}

GameRecord PlayTask(const GameTask& task, std::optional<double> time_limit) {
  PlayerOptions options;
  options.time_limit = time_limit;
  std::string black_error;
  std::string white_error;
  std::unique_ptr<Player> black = OpenPlayer(task.black.spec, options, &black_error);
  std::unique_ptr<Player> white = OpenPlayer(task.white.spec, options, &white_error);
  GameRecord record;
  if (black && white) {
    record = PlayGame(*black, *white, task.opening);
  } else {
    record.date = std::time(nullptr);
    record.start = task.opening.start;
    record.final = task.opening.start;
    Forfeit forfeit;
    forfeit.loser = black ? game::Colour::White : game::Colour::Black;
    forfeit.failure = Failure::kCrashed;
    forfeit.reason = "could not be loaded: " + (black ? white_error : black_error);
    record.forfeit = forfeit;
  }
  record.time_limit = time_limit;
  record.black = task.black.label;
  record.white = task.white.label;
  return record;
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
  const size_t jobs = static_cast<size_t>(std::max(1, options.jobs));
  auto more = [&] { return next < tasks.size() && !(stop && stop()); };
  while (more() || !running.empty()) {
    while (running.size() < jobs && more()) {
      auto process = std::make_unique<WorkerProcess>();
      const GameTask& task = tasks[next];
      const std::optional<double> limit = options.time_limit;
      std::string error;
      const bool started = process->Start(
          [&task, limit](int fd) {
            const GameRecord record = PlayTask(task, limit);
            return SendMessage(fd, {'G', EncodeRecord(record)}) ? 0 : 1;
          },
          WorkerProcess::Options{}, &error);
      if (!started) throw std::runtime_error(error);
      running.push_back({next, std::move(process)});
      ++next;
    }
    std::vector<pollfd> waiting;
    for (const Running& game : running) waiting.push_back({game.process->fd(), POLLIN, 0});
    if (poll(waiting.data(), waiting.size(), -1) < 0) continue;  // EINTR: look again
    for (size_t i = waiting.size(); i-- > 0;) {
      if (!waiting[i].revents) continue;
      Running& game = running[i];
      const CallResult result = game.process->Receive(std::nullopt);
      std::optional<GameRecord> record;
      if (result.status == CallStatus::kOk && result.reply.type == 'G') {
        record = DecodeRecord(result.reply.body);
      }
      if (!record) {
        throw std::runtime_error(
            "the process of game " + std::to_string(game.index + 1) + " " +
            (result.status == CallStatus::kOk ? "sent an unreadable record" : result.failure));
      }
      game.process->Stop(std::nullopt, 0.0);  // it has sent all it had
      records[game.index] = *record;
      if (done) done(game.index, records[game.index]);
      running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  records.resize(next);
  return records;
}

}  // namespace host
