/*
 * Plays a tournament on two threads and turns it into numbered events for a page. Play drives the
 * match runner, whose callbacks hand moves and game ends to the pacer as actions; Show runs those
 * actions when they fall due, and they update the displayed boards and standings and append
 * events. A reader takes a Snapshot, which tells the last event number it covers, then asks
 * EventsAfter for later ones. One mutex guards the displayed state, and one condition variable
 * wakes both the display thread and the readers.
 */
#include "host/web/watch_run.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "host/match/elo.h"
#include "host/match/jobs.h"
#include "host/match/records.h"
#include "host/notation/ggf.h"
#include "host/notation/position_text.h"
#include "host/plugins/plugin_values.h"
#include "host/report/crosstable.h"

namespace host::web {

namespace {

// Enough for a reader that looks away for a while; one further behind starts
// again from a snapshot.
constexpr size_t kEventsKept = 4000;

// JSON has no infinities: those go as the strings "+inf" and "-inf".
Json OptionalNumber(const std::optional<double>& value) {
  // A missing value is null, which is also how the JSON library would write an infinity; the
  // strings keep the two apart.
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

// Whose values a game's graph draws, and in what: Kite's score is in discs,
// Ember's STATE a value of its own evaluation (discs only once it solves
// the end).
Json GraphJson(const RosterEngine* engine) {
  if (!engine) return nullptr;
  const bool discs = engine->values.carrier == ValueReport::Carrier::kScore;
  return {{"engine", engine->player.label}, {"unit", discs ? "discs" : "evaluation"}};
}

}  // namespace

// The schedule is built here from blank players just to count the games, because boards_ is const
// and must be known before the body runs. The pacer is sized from boards_, so boards_ has to stay
// declared ahead of it.
WatchRun::WatchRun(std::string id, const std::vector<RosterEngine>& engines,
                   const RoundRobinOptions& options, std::chrono::milliseconds pace)
    : id_(std::move(id)),
      engines_(engines),
      options_(options),
      pace_(pace),
      boards_(LimitJobs(options.pool.jobs,
                        ScheduleRoundRobin(std::vector<PlayerSpec>(engines.size()), options).size(),
                        std::thread::hardware_concurrency())
                  .jobs),
      pacer_(static_cast<size_t>(boards_), pace) {
  // Players go in the order of engines_, so one index serves both lists; StandingsLocked relies on
  // that when it names its rows.
  for (const RosterEngine& engine : engines_) standings_.players.push_back(engine.player);
  standings_.pairs.assign(engines_.size(), std::vector<Score>(engines_.size()));
  // The runner's callbacks identify a game by its index in this schedule, and the per-game vectors
  // filled below have one entry for each of its tasks.
  standings_.tasks = ScheduleRoundRobin(standings_.players, options_);
  standings_.games.resize(standings_.tasks.size());
  for (const GameTask& task : standings_.tasks) boards_shown_.push_back(task.opening.start);
  last_moves_.assign(standings_.tasks.size(), nullptr);
  values_.assign(standings_.tasks.size(), Json::array());
  state_.assign(standings_.tasks.size(), 0);
}

// Joins without asking for a stop: unless Stop was called, this waits until the games are played
// and shown at their pace. A run that was never started has nothing to join.
WatchRun::~WatchRun() {
  if (runner_.joinable()) runner_.join();
  if (display_.joinable()) display_.join();
}

// The start time is set before the threads exist, since Show reads it at the end. A second call
// would assign to a running std::thread, which terminates the program.
void WatchRun::Start() {
  started_ = std::chrono::steady_clock::now();
  runner_ = std::thread([this] { Play(); });
  display_ = std::thread([this] { Show(); });
}

bool WatchRun::finished() const {
  std::lock_guard lock(mutex_);
  return finished_;
}

void WatchRun::Stop() {
  // The lock keeps the notification from falling between Show's look at the flag and its wait. The
  // flag is atomic as well because the runner's interrupted hook reads it without the lock.
  std::lock_guard lock(mutex_);
  stop_requested_ = true;
  changed_.notify_all();
}

std::optional<std::string> WatchRun::GameGgf(size_t game) const {
  std::lock_guard lock(mutex_);
  // The bounds test comes first, as the index comes from a request. State 2 is set by the display,
  // so a game the engines have finished stays unavailable until its end is shown.
  if (game >= state_.size() || state_[game] != 2 || !standings_.games[game].unplayed.empty()) {
    return std::nullopt;
  }
  return FormatGgf(standings_.games[game]);
}

const RosterEngine* WatchRun::Engine(const std::string& label) const {
  for (const RosterEngine& engine : engines_) {
    if (engine.player.label == label) return &engine;
  }
  return nullptr;
}

const RosterEngine* WatchRun::GraphPlayer(size_t game) const {
  const GameTask& task = standings_.tasks[game];
  // Black is asked first, so when both players give values the graph takes its unit from black's.
  for (const std::string* label : {&task.black.label, &task.white.label}) {
    const RosterEngine* engine = Engine(*label);
    if (engine && engine->values.carrier != ValueReport::Carrier::kNone) return engine;
  }
  return nullptr;
}

Json WatchRun::MoverValue(size_t game, const MoveRecord& move) const {
  const RosterEngine* graph = GraphPlayer(game);
  if (move.square == kPass || !graph) return nullptr;
  const GameTask& task = standings_.tasks[game];
  const RosterEngine* mover =
      Engine(move.colour == game::Colour::Black ? task.black.label : task.white.label);
  // Another kind of value is in another unit: not on this line.
  if (!mover || mover->values.carrier != graph->values.carrier) return nullptr;
  MoveAnswer answer;
  answer.remark = move.remark;
  answer.score = move.score;
  const std::optional<double> value = ReadValue(mover->values, answer);
  if (!value) return nullptr;
  // The value is taken as the mover's own view and stored as black's: 4 from white becomes -4.
  return move.colour == game::Colour::Black ? *value : -*value;
}

void WatchRun::Push(const std::string& type, const Json& data) {
  // Numbers rise by one without gaps, even after old events are dropped: once event 4001 is added,
  // event 1 goes and the queue starts at 2. EventsAfter needs this to detect a loss.
  events_.push_back({++last_event_, type, JsonText(data)});
  while (events_.size() > kEventsKept) events_.pop_front();
  changed_.notify_all();
}

void WatchRun::GameStarted(const Standings& /*standings*/, size_t game) {
  std::lock_guard lock(mutex_);
  pacer_.Start(game, std::chrono::steady_clock::now());
  changed_.notify_all();
}

void WatchRun::Moved(size_t game, const MoveRecord& move, const game::Position& after) {
  std::lock_guard lock(mutex_);
  // The action captures copies, because it may run on the display thread long after the runner's
  // references have ended. It runs with mutex_ held, so ShowMove must not lock again.
  pacer_.Move(game, std::chrono::steady_clock::now(),
              [this, game, move, after] { ShowMove(game, move, after); });
  changed_.notify_all();
}

// The runner's own standings are ignored: they may be ahead of the boards, so ShowEnd scores the
// game anew when its end is shown.
void WatchRun::GameEnded(const Standings& /*standings*/, size_t /*scored*/, size_t game,
                         const GameRecord& record) {
  std::lock_guard lock(mutex_);
  pacer_.End(game, std::chrono::steady_clock::now(),
             [this, game, record] { ShowEnd(game, record); });
  changed_.notify_all();
}

void WatchRun::Finished(const Standings& standings) {
  std::lock_guard lock(mutex_);
  final_ = standings;
  // The games Stop abandoned end on their boards too.
  const auto now = std::chrono::steady_clock::now();
  for (size_t game = 0; game < standings.games.size(); ++game) {
    if (standings.games[game].unplayed == kAbandoned) {
      // State 3 is set by the pacer's action and not here, so the board changes when the display
      // gets to it.
      pacer_.End(game, now, [this, game] { state_[game] = 3; });
    }
  }
  changed_.notify_all();
}

void WatchRun::ShowMove(size_t game, const MoveRecord& move, const game::Position& after) {
  Json data = PositionJson(after);
  data["game"] = game;
  // MoveJson needs the position before the move, so it must be called before boards_shown_ is
  // replaced.
  data["move"] = MoveJson(move, boards_shown_[game]);
  boards_shown_[game] = after;
  last_moves_[game] = data["move"];
  state_[game] = 1;
  data["value"] = move.opening ? Json(nullptr) : MoverValue(game, move);
  // A null is stored too, which keeps the list in step with the moves.
  values_[game].push_back(data["value"]);
  Push("move", data);
}

void WatchRun::ShowEnd(size_t game, const GameRecord& record) {
  const GameTask& task = standings_.tasks[game];
  if (record.unplayed.empty()) {
    ScoreGame(task, record, &standings_);
    if (engines_.size() == 2) {
      // Total(0) belongs to the first engine and already includes this game, so each point is the
      // estimate after one more played game.
      Json point = EloJson(standings_.Total(0));
      point["games"] = standings_.Total(0).games();
      elo_history_.push_back(point);
    }
  }
  // The record and state must be in place before StandingsLocked is called below, which lists a
  // forfeit only for a game in state 2.
  standings_.games[game] = record;
  boards_shown_[game] = record.final;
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
  // The field carries one of two things: why a played game was forfeited, or why the game was not
  // played. Only a played game also gets a winner.
  if (!record.unplayed.empty()) data["forfeit"] = record.unplayed;
  if (record.unplayed.empty()) data["winner"] = Winner(record);
  if (engines_.size() == 2) data["elo_history"] = elo_history_;
  Push("game", data);
}

void WatchRun::Play() {
  RoundRobinOptions options = options_;
  options.pool.interrupted = [this] { return stop_requested_.load(); };
  std::string failure;
  // An exception leaving a thread's function would terminate the program, so it is kept as text
  // for the "done" event.
  try {
    RunRoundRobin(standings_.players, options, {this});
  } catch (const std::exception& e) {
    failure = e.what();
  }
  std::lock_guard lock(mutex_);
  failure_ = failure;
  // Set after a failure as well; otherwise Show would wait for ever and the destructor with it.
  played_ = true;
  changed_.notify_all();
}

void WatchRun::Show() {
  // The lock is held throughout except while waiting, so the pacer's actions run under it.
  std::unique_lock lock(mutex_);
  for (;;) {
    if (stop_requested_) pacer_.Unpace();
    const std::optional<BoardPace::Time> next = pacer_.Run(std::chrono::steady_clock::now());
    // Both are needed: the runner may have returned while moves still wait for their time, and an
    // idle pacer may yet be given more.
    if (played_ && pacer_.Idle()) break;
    // Woken early by whatever the runner tells, and by Stop.
    if (next) {
      changed_.wait_until(lock, *next);
    } else {
      changed_.wait(lock);
    }
  }
  for (size_t i = 0; i < state_.size(); ++i) {
    // Covers the games that Stop kept from starting. After a failure without a Stop, a waiting
    // game stays "waiting".
    if (state_[i] != 2 && stop_requested_) state_[i] = 3;
  }
  stopped_ = stop_requested_;
  finished_ = true;
  // Measured until the last move is shown, so the pace is included and not just the engines'
  // playing time.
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
  // Best first, as the terminal's crosstable.
  const std::vector<size_t> order = RankPlayers(standings_);
  Json rows = Json::array();
  for (size_t row : order) {
    Json cells = Json::array();
    for (size_t column : order) {
      // Rows and columns follow the same ranking, so the nulls lie on the diagonal. With the order
      // 1, 0, the first row's second cell is pairs[1][0].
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
    Json game = {{"black", task.black.label},
                 {"white", task.white.label},
                 {"state", kStates[state_[i]]},
                 {"graph", GraphJson(GraphPlayer(i))}};
    if (state_[i] == 2) {
      const GameRecord& record = standings_.games[i];
      game["result"] = record.unplayed.empty() ? DescribeResult(record) : "not played";
      if (record.unplayed.empty()) game["winner"] = Winner(record);
      // As the game's event says it, for a page that joins late.
      if (record.forfeit) game["forfeit"] = record.forfeit->reason;
      if (!record.unplayed.empty()) game["forfeit"] = record.unplayed;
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
    // Boards are sent only for games in progress; a finished game's values are already in its
    // GamesLocked entry.
    if (state_[i] != 1) continue;
    Json board = PositionJson(boards_shown_[i]);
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
                   {"jobs", boards_},
                   {"playing", playing},
                   {"finished", finished_},
                   {"standings", StandingsLocked()}};
  if (!failure_.empty()) snapshot["failure"] = failure_;
  // Read under the same lock as the state, so an event is either in the snapshot or has a higher
  // number.
  if (last_event) *last_event = last_event_;
  return snapshot;
}

bool WatchRun::EventsAfter(uint64_t after, std::chrono::milliseconds wait,
                           const std::atomic<bool>& stop, std::vector<WatchEvent>* events) const {
  std::unique_lock lock(mutex_);
  // The result is not needed: a wait that times out or is stopped adds no events and still returns
  // true.
  changed_.wait_for(lock, wait, [&] { return stop || last_event_ > after; });
  // With after = 10, a queue starting at 11 is complete, but one starting at 12 has lost event 11
  // and the reader must begin again.
  if (!events_.empty() && events_.front().number > after + 1) return false;
  for (const WatchEvent& event : events_) {
    if (event.number > after) events->push_back(event);
  }
  return true;
}

void WatchRun::WakeReaders() const {
  // Callers set their stop flag without this mutex. Taking it here means a reader has either seen
  // the flag or is already waiting, so the wake-up is not missed.
  std::lock_guard lock(mutex_);
  changed_.notify_all();
}

}  // namespace host::web
