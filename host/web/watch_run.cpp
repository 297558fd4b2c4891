#include "host/web/watch_run.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "host/match/elo.h"
#include "host/match/records.h"
#include "host/notation/ggf.h"
#include "host/notation/position_text.h"
#include "host/plugins/plugin_values.h"

namespace host::web {

namespace {

// Enough for a reader that looks away for a while; one further behind starts
// again from a snapshot.
constexpr size_t kEventsKept = 4000;

// JSON has no infinities: those go as the strings "+inf" and "-inf".
Json OptionalNumber(const std::optional<double>& value) {
  if (!value) return nullptr;
  if (std::isinf(*value)) return *value > 0 ? "+inf" : "-inf";
  return *value;
}

Json ScoreJson(const Score& score) {
  return {{"wins", score.wins},
          {"draws", score.draws},
          {"losses", score.losses},
          {"games", score.games()},
          {"points", score.points()},
          {"discs_for", score.discs_for},
          {"discs_against", score.discs_against}};
}

Json Winner(const GameRecord& record) {
  const std::optional<game::Colour> winner = record.Winner();
  return winner ? Json(ColourName(*winner)) : Json(nullptr);
}

Json EloJson(const Score& score) {
  if (score.games() == 0) return nullptr;
  const EloEstimate elo = EstimateElo(score.wins, score.draws, score.losses);
  return {{"elo", OptionalNumber(elo.elo)},
          {"low", OptionalNumber(elo.low)},
          {"high", OptionalNumber(elo.high)},
          {"no_interval", elo.no_interval}};
}

}  // namespace

WatchRun::WatchRun(std::string id, const std::vector<RosterEngine>& engines,
                   const RoundRobinOptions& options, std::chrono::milliseconds pace)
    : id_(std::move(id)), engines_(engines), options_(options), pace_(pace) {
  for (const RosterEngine& engine : engines_) standings_.players.push_back(engine.player);
  standings_.pairs.assign(engines_.size(), std::vector<Score>(engines_.size()));
  standings_.tasks = ScheduleRoundRobin(standings_.players, options_);
  standings_.games.resize(standings_.tasks.size());
  for (const GameTask& task : standings_.tasks) boards_.push_back(task.opening.start);
  last_moves_.assign(standings_.tasks.size(), nullptr);
  values_.assign(standings_.tasks.size(), Json::array());
  state_.assign(standings_.tasks.size(), 0);
}

WatchRun::~WatchRun() {
  if (thread_.joinable()) thread_.join();
}

void WatchRun::Start() {
  started_ = std::chrono::steady_clock::now();
  thread_ = std::thread([this] { Run(); });
}

bool WatchRun::finished() const {
  std::lock_guard lock(mutex_);
  return finished_;
}

void WatchRun::Stop() {
  std::lock_guard lock(mutex_);
  stop_requested_ = true;
  changed_.notify_all();
}

void WatchRun::Pace() {
  if (pace_.count() <= 0) return;
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, pace_, [&] { return stop_requested_.load(); });
}

std::optional<std::string> WatchRun::GameGgf(size_t game) const {
  std::lock_guard lock(mutex_);
  if (game >= state_.size() || state_[game] != 2 || !standings_.games[game].unplayed.empty()) {
    return std::nullopt;
  }
  return FormatGgf(standings_.games[game]);
}

Json WatchRun::MoverValue(size_t game, const MoveRecord& move) const {
  if (move.square == kPass) return nullptr;
  const GameTask& task = standings_.tasks[game];
  const std::string& label =
      move.colour == game::Colour::Black ? task.black.label : task.white.label;
  for (const RosterEngine& engine : engines_) {
    if (engine.player.label != label) continue;
    MoveAnswer answer;
    answer.remark = move.remark;
    answer.score = move.score;
    const std::optional<double> value = ReadValue(engine.values, answer);
    if (!value) return nullptr;
    return move.colour == game::Colour::Black ? *value : -*value;
  }
  return nullptr;
}

void WatchRun::Push(const std::string& type, const Json& data) {
  events_.push_back({++last_event_, type, JsonText(data)});
  while (events_.size() > kEventsKept) events_.pop_front();
  changed_.notify_all();
}

void WatchRun::Run() {
  PoolOptions pool = options_.pool;
  pool.on_move = [this](size_t game, const MoveRecord& move, const game::Position& after) {
    std::unique_lock lock(mutex_);
    Json data = PositionJson(after);
    data["game"] = game;
    data["move"] = MoveJson(move, boards_[game]);
    boards_[game] = after;
    last_moves_[game] = data["move"];
    state_[game] = 1;
    data["value"] = move.opening ? Json(nullptr) : MoverValue(game, move);
    values_[game].push_back(data["value"]);
    Push("move", data);
    lock.unlock();
    Pace();
  };
  pool.interrupted = [this] { return stop_requested_.load(); };
  try {
    PlayGames(standings_.tasks, pool, [&](size_t game, const GameRecord& record) {
      std::lock_guard lock(mutex_);
      const GameTask& task = standings_.tasks[game];
      if (record.unplayed.empty()) {
        ScoreGame(task, record, &standings_);
        if (engines_.size() == 2) {
          Json point = EloJson(standings_.Total(0));
          point["games"] = standings_.Total(0).games();
          elo_history_.push_back(point);
        }
      }
      standings_.games[game] = record;
      boards_[game] = record.final;
      state_[game] = 2;
      ++done_;
      Json data = {{"game", game},
                   {"black", task.black.label},
                   {"white", task.white.label},
                   {"result", record.unplayed.empty() ? DescribeResult(record) : "not played"},
                   {"done", done_},
                   {"total", standings_.tasks.size()},
                   {"standings", StandingsLocked()}};
      if (record.forfeit) data["forfeit"] = record.forfeit->reason;
      if (!record.unplayed.empty()) data["forfeit"] = record.unplayed;
      if (record.unplayed.empty()) data["winner"] = Winner(record);
      if (engines_.size() == 2) data["elo_history"] = elo_history_;
      Push("game", data);
    });
    std::lock_guard lock(mutex_);
    for (size_t i = 0; i < state_.size(); ++i) {
      if (state_[i] != 2 && stop_requested_) state_[i] = 3;
    }
    stopped_ = stop_requested_;
  } catch (const std::exception& e) {
    std::lock_guard lock(mutex_);
    failure_ = e.what();
  }
  std::lock_guard lock(mutex_);
  finished_ = true;
  standings_.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
  Json data = {{"standings", StandingsLocked()},
               {"seconds", standings_.seconds},
               {"stopped", stopped_},
               {"games", GamesLocked()}};
  if (!failure_.empty()) data["failure"] = failure_;
  Push("done", data);
}

Json WatchRun::StandingsLocked() const {
  const size_t n = standings_.players.size();
  std::vector<size_t> order(n);
  std::iota(order.begin(), order.end(), size_t{0});
  // Best first, as the terminal's crosstable: points, then the disc margin.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const Score ta = standings_.Total(a);
    const Score tb = standings_.Total(b);
    if (ta.points() != tb.points()) return ta.points() > tb.points();
    return ta.discs_for - ta.discs_against > tb.discs_for - tb.discs_against;
  });
  Json rows = Json::array();
  for (size_t row : order) {
    Json cells = Json::array();
    for (size_t column : order) {
      cells.push_back(row == column ? Json(nullptr) : ScoreJson(standings_.pairs[row][column]));
    }
    const Score total = standings_.Total(row);
    rows.push_back({{"id", engines_[row].player.label},
                    {"name", engines_[row].name},
                    {"against", cells},
                    {"total", ScoreJson(total)},
                    {"elo", EloJson(total)}});
  }
  Json forfeits = Json::array();
  for (size_t i = 0; i < standings_.games.size(); ++i) {
    const GameRecord& game = standings_.games[i];
    if (state_[i] == 2 && game.forfeit) {
      const std::string& loser =
          game.forfeit->loser == game::Colour::Black ? game.black : game.white;
      forfeits.push_back({{"game", i}, {"text", loser + " " + game.forfeit->reason}});
    }
  }
  return {{"rows", rows},
          {"forfeits", forfeits},
          {"games_per_pairing", options_.games_per_pairing},
          {"done", done_},
          {"total", standings_.tasks.size()}};
}

Json WatchRun::GamesLocked() const {
  static const char* const kStates[] = {"waiting", "playing", "over", "stopped"};
  Json games = Json::array();
  for (size_t i = 0; i < standings_.tasks.size(); ++i) {
    const GameTask& task = standings_.tasks[i];
    Json game = {
        {"black", task.black.label}, {"white", task.white.label}, {"state", kStates[state_[i]]}};
    if (state_[i] == 2) {
      const GameRecord& record = standings_.games[i];
      game["result"] = record.unplayed.empty() ? DescribeResult(record) : "not played";
      if (record.unplayed.empty()) game["winner"] = Winner(record);
      game["values"] = values_[i];
    }
    games.push_back(game);
  }
  return games;
}

Json WatchRun::Snapshot(uint64_t* last_event) const {
  std::lock_guard lock(mutex_);
  Json players = Json::array();
  for (const RosterEngine& engine : engines_) {
    players.push_back({{"id", engine.player.label}, {"name", engine.name}});
  }
  Json playing = Json::array();
  for (size_t i = 0; i < state_.size(); ++i) {
    if (state_[i] != 1) continue;
    Json board = PositionJson(boards_[i]);
    board["game"] = i;
    board["move"] = last_moves_[i];
    board["values"] = values_[i];
    playing.push_back(board);
  }
  Json snapshot = {{"id", id_},
                   {"players", players},
                   {"games", GamesLocked()},
                   {"pace_ms", pace_.count()},
                   {"stopped", stopped_},
                   {"elo_history", elo_history_},
                   {"jobs", options_.pool.jobs},
                   {"playing", playing},
                   {"finished", finished_},
                   {"standings", StandingsLocked()}};
  if (!failure_.empty()) snapshot["failure"] = failure_;
  if (last_event) *last_event = last_event_;
  return snapshot;
}

bool WatchRun::EventsAfter(uint64_t after, std::chrono::milliseconds wait,
                           const std::atomic<bool>& stop, std::vector<WatchEvent>* events) const {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, wait, [&] { return stop || last_event_ > after; });
  if (!events_.empty() && events_.front().number > after + 1) return false;
  for (const WatchEvent& event : events_) {
    if (event.number > after) events->push_back(event);
  }
  return true;
}

void WatchRun::WakeReaders() const {
  std::lock_guard lock(mutex_);
  changed_.notify_all();
}

}  // namespace host::web
