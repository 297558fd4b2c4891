/*
 * Serves the page and its JSON API over HTTP. The library accepts connections and passes them to a
 * connection gate, which calls back into GatedServer for each request; a pre-routing check of
 * origin and token comes before the routes. Handlers wrapped by Api read the body through the
 * field helpers, which throw ApiError, and the wrapper turns that into a JSON error. Impl shares
 * the open games and the latest match under one mutex, giving handlers shared pointers to use
 * after unlocking. The order of use is construct, Bind, Run, with Stop to end Run.
 */
#include "host/web/web_server.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#include "host/input/read_number.h"
#include "host/lineup/player_kinds.h"
#include "host/match/openings.h"
#include "host/notation/ggf.h"
#include "host/notation/position_text.h"
#include "host/system/random_bytes.h"
#include "host/system/socket_error.h"
#include "host/web/analysis_api.h"
#include "host/web/api_error.h"
#include "host/web/connection_gate.h"
#include "host/web/game_text.h"
#include "host/web/play_session.h"
#include "host/web/request_origin.h"
#include "host/web/request_stream.h"
#include "host/web/settings_api.h"
#include "host/web/watch_run.h"
#include "host/web/web_assets.h"

namespace host::web {

namespace {

constexpr int kMaxGamesPerPairing = 100;
constexpr int kMaxPaceMs = 10000;
// A game has at most 60 moves and some passes; a graph asks for each position.
constexpr size_t kMaxEvaluatedPositions = 130;
// Pending connections the system keeps for us: the default of 5 resets
// clients as soon as a few dozen connect at once.
constexpr int kListenBacklog = 512;
// Game and match ids: 128 random bits, so that no other client can guess
// one and move in a game that is not its own.
constexpr size_t kIdBytes = 16;

// Sent with every answer: the page is never shown inside another site's
// page (clickjacking), and types are never guessed from content.
const std::vector<std::pair<std::string, std::string>>& AnswerHeaders() {
  static const std::vector<std::pair<std::string, std::string>> headers = {
      {"X-Frame-Options", "DENY"},
      {"Content-Security-Policy", "frame-ancestors 'none'"},
      {"X-Content-Type-Options", "nosniff"}};
  return headers;
}

void SendJson(httplib::Response& res, const Json& json, int status = 200) {
  res.status = status;
  res.set_content(JsonText(json), "application/json; charset=utf-8");
}

void SendError(httplib::Response& res, int status, const std::string& message) {
  SendJson(res, {{"error", message}}, status);
}

std::string TooLarge(size_t max_body) {
  return "the request is larger than " + std::to_string(max_body) + " bytes";
}

// The body of a POST: a JSON object, or an ApiError saying why not.
Json ParseBody(const httplib::Request& req, size_t max_body) {
  const std::string type = req.get_header_value("Content-Type");
  // Compares only the start, so "application/json; charset=utf-8" is accepted too.
  if (type.rfind("application/json", 0) != 0) {
    throw ApiError(415, "send the body as JSON, with Content-Type: application/json");
  }
  // A chunked body is cut a little above the limit (connection_gate.h).
  if (req.body.size() > max_body) throw ApiError(413, TooLarge(max_body));
  Json body;
  // The two specific exceptions must be caught before their base class. A number such as 1e999 is
  // well-formed but does not fit, so it gets a message of its own.
  try {
    body = Json::parse(req.body);
  } catch (const Json::parse_error& e) {
    throw ApiError(400, "malformed JSON at byte " + std::to_string(e.byte));
  } catch (const Json::out_of_range&) {
    throw ApiError(400, "a number in the body is too large");
  } catch (const Json::exception&) {
    throw ApiError(400, "the body is not JSON that can be read");
  }
  // A bare list or number is valid JSON but has no named fields for the helpers below to look up.
  if (!body.is_object()) throw ApiError(400, "the body must be a JSON object");
  return body;
}

std::string StringField(const Json& body, const char* name) {
  // A missing field and one of the wrong type get different messages, both with status 400.
  const auto found = body.find(name);
  if (found == body.end()) throw ApiError(400, std::string("\"") + name + "\" is missing");
  if (!found->is_string()) throw ApiError(400, std::string("\"") + name + "\" must be a string");
  return found->get<std::string>();
}

game::Colour ColourField(const Json& body, const char* name) {
  const std::string text = StringField(body, name);
  if (text == "black") return game::Colour::Black;
  if (text == "white") return game::Colour::White;
  throw ApiError(400, std::string("\"") + name + "\" is \"black\" or \"white\"");
}

std::string EngineIds(const EngineRoster& roster) {
  std::string ids;
  for (const RosterEngine& engine : roster.engines()) {
    ids += (ids.empty() ? "" : ", ") + engine.player.label;
  }
  return ids;
}

const RosterEngine& EngineField(const EngineRoster& roster, const std::string& id) {
  // Find gives null for an unknown id; turning that into an error here lets callers use the
  // reference without a test.
  const RosterEngine* engine = roster.Find(id);
  if (!engine) {
    throw ApiError(400, "unknown engine \"" + id + "\"; the engines are: " + EngineIds(roster));
  }
  return *engine;
}

game::Position PositionField(const Json& body, const char* name) {
  std::string error;
  const std::optional<game::Position> position = ParsePosition(StringField(body, name), &error);
  // The parser's own message is passed on with the field's name in front.
  if (!position) throw ApiError(400, std::string("\"") + name + "\": " + error);
  return *position;
}

std::string EventText(const std::string& type, const std::string& data) {
  // This is the server-sent events format, in which the blank line ends the event. The data must
  // stay on one line, since a line break in it would start a new field.
  return "event: " + type + "\ndata: " + data + "\n\n";
}

}  // namespace

// httplib's server with its connections passed to a ConnectionGate: each
// request reaches its thread whole, idle connections hold no thread.
class GatedServer : public httplib::Server {
 public:
  explicit GatedServer(ConnectionGate& gate) : gate_(gate) {
    // The library calls this when it begins to listen and owns the queue it gets, so the gate
    // starts then and not at construction.
    new_task_queue = [this] { return new GateQueue(gate_); };
  }

  // One request of the connection; whether the connection stays open.
  bool ServeRequest(Connection& connection) {
    // The library reads and writes through this stream instead of the socket, and the stream
    // records whether the request broke a limit of size or time.
    RequestStream stream(connection);
    bool closed = false;
    // The count rises before the comparison: after 99 served requests the next makes 100, and the
    // library is told that it is the last.
    const bool last = ++connection.served >= kRequestsPerConnection;
    const bool answered = process_request(stream, last, closed, nullptr);
    if (stream.overrun() != RequestStream::Overrun::kNone) {
      // Refused part-way: the client may still be sending.
      ConnectionGate::Drain(connection);
      return false;
    }
    // The connection stays open only if the request was answered, neither side asked to close, and
    // the count allows another.
    return answered && !closed && !last;
  }

  void WidenBacklog() {
    // Calling listen again on a listening socket just changes its backlog. The socket exists only
    // after a successful bind, hence the test.
    if (svr_sock_ != INVALID_SOCKET) ::listen(svr_sock_, kListenBacklog);
  }

  static constexpr size_t kRequestsPerConnection = 100;

 private:
  // The accept loop's queue: a connection goes to the gate at once.
  struct GateQueue : httplib::TaskQueue {
    // The library makes the queue as its accept loop begins, so this is where the gate's work
    // starts.
    explicit GateQueue(ConnectionGate& gate) : gate(gate) { gate.Start(); }
    // Runs the task on the accept thread itself. That is quick, because the task ends in
    // process_and_close_socket, which does no more than hand the socket over.
    void enqueue(std::function<void()> task) override { task(); }
    // Called by the library when the accept loop ends, so stopping the server also shuts the gate.
    void shutdown() override { gate.Shutdown(); }
    ConnectionGate& gate;
  };

  // Despite the name, nothing is served or closed here: the socket passes to the gate, which calls
  // ServeRequest when a request has arrived.
  bool process_and_close_socket(socket_t sock) override {
    gate_.Admit(sock);
    return true;
  }

  ConnectionGate& gate_;
};

GateLimits Limits(const ServeOptions& options) {
  GateLimits limits;
  limits.max_body = options.max_body;
  limits.request_deadline = options.request_deadline;
  // The gate gets the same headers that Routes gives the library, for answers that do not go
  // through the library.
  limits.answer_headers = AnswerHeaders();
  const unsigned cores = std::thread::hardware_concurrency();
  // At least 8 workers, otherwise one fewer than the cores: 4 cores give 8, 16 give 15.
  // hardware_concurrency may return 0 when it cannot tell, and that also gives 8.
  limits.workers = std::max(8u, cores > 1 ? cores - 1 : 1);
  return limits;
}

struct WebServer::Impl {
  // The parameter has been moved from by the time the gate is built, so this->options must be
  // used. The gate's callback refers to the server before it is constructed, which holds because
  // it is called only for requests, after listening begins.
  Impl(EngineRoster roster, ServeOptions options)
      : roster(std::move(roster)),
        options(std::move(options)),
        gate(Limits(this->options),
             [this](Connection& connection) { return server.ServeRequest(connection); }),
        server(gate) {}

  // Members are built in this order and destroyed in reverse: the gate reads options, and the
  // server takes a reference to the gate.
  EngineRoster roster;
  ServeOptions options;
  ConnectionGate gate;
  GatedServer server;
  // Atomic because event streams test it without taking the mutex.
  std::atomic<bool> stopping{false};
  int port = -1;  // as bound

  std::mutex mutex;  // guards what follows
  // A counter used as a clock: each creation or lookup of a game takes the next number, so the
  // smallest last_use is the game left alone longest.
  uint64_t uses = 0;
  struct OpenGame {
    std::shared_ptr<PlaySession> session;
    uint64_t last_use = 0;
  };
  std::map<std::string, OpenGame> games;
  std::shared_ptr<WatchRun> watch;  // the latest match

  void Routes();
  template <typename Handler>
  httplib::Server::Handler Api(Handler handler);

  std::shared_ptr<PlaySession> FindGame(const std::string& id);
  std::shared_ptr<WatchRun> FindWatch(const std::string& id);

  void NewGame(const httplib::Request& req, httplib::Response& res);
  void NewWatch(const httplib::Request& req, httplib::Response& res);
  void WatchEvents(const std::shared_ptr<WatchRun>& run, httplib::Response& res);
  void Replay(const httplib::Request& req, httplib::Response& res);
  void Think(const httplib::Request& req, httplib::Response& res);
  void Evaluate(const httplib::Request& req, httplib::Response& res);
};

template <typename Handler>
httplib::Server::Handler WebServer::Impl::Api(Handler handler) {
  return [handler](const httplib::Request& req, httplib::Response& res) {
    // ApiError carries its own status. A JSON exception here means that a handler read a value as
    // the wrong type, which is the client's mistake (400); other standard exceptions become 500.
    try {
      handler(req, res);
    } catch (const ApiError& e) {
      SendError(res, e.status, e.message);
    } catch (const Json::exception&) {
      SendError(res, 400, "the request's values are not of the kinds expected");
    } catch (const std::exception& e) {
      SendError(res, 500, e.what());
    }
  };
}

std::shared_ptr<PlaySession> WebServer::Impl::FindGame(const std::string& id) {
  std::lock_guard lock(mutex);
  const auto found = games.find(id);
  if (found == games.end()) throw ApiError(404, "no game " + id + " (it may have been closed)");
  // Every lookup counts as a use, so a page that merely reads its game also keeps it from being
  // closed.
  found->second.last_use = ++uses;
  // The caller shares ownership: if the game is dropped from the map while a request uses it, the
  // session lives until that request ends.
  return found->second.session;
}

std::shared_ptr<WatchRun> WebServer::Impl::FindWatch(const std::string& id) {
  std::lock_guard lock(mutex);
  // Only the latest match is kept, so an earlier one's id gives 404 once a new match has started.
  if (!watch || watch->id() != id) throw ApiError(404, "no match " + id);
  return watch;
}

void WebServer::Impl::NewGame(const httplib::Request& req, httplib::Response& res) {
  const Json body = ParseBody(req, options.max_body);
  const RosterEngine& engine = EngineField(roster, StringField(body, "engine"));
  const game::Colour colour = ColourField(body, "colour");
  const std::string id = RandomHex(kIdBytes);
  // Built before the lock is taken, so other requests are not held up meanwhile. If it throws, no
  // open game has been dropped for it.
  auto session = std::make_shared<PlaySession>(id, engine, colour, options.time_limit);
  {
    std::lock_guard lock(mutex);
    // Each open game keeps an engine process: the least recently used goes.
    while (!games.empty() && games.size() >= options.max_play_games) {
      // With a limit of 4 and 4 games open, one is erased and the new one makes 4 again. The empty
      // test above ends the loop under a limit of 0, where the new game is still kept.
      games.erase(std::min_element(games.begin(), games.end(), [](const auto& a, const auto& b) {
        return a.second.last_use < b.second.last_use;
      }));
    }
    games[id] = {session, ++uses};
  }
  SendJson(res, session->State(), 201);
}

void WebServer::Impl::NewWatch(const httplib::Request& req, httplib::Response& res) {
  const Json body = ParseBody(req, options.max_body);
  const auto list = body.find("engines");
  if (list == body.end() || !list->is_array()) {
    throw ApiError(400, "\"engines\" must be a list of engine ids");
  }
  std::vector<RosterEngine> engines;
  for (const Json& item : *list) {
    if (!item.is_string()) throw ApiError(400, "\"engines\" must be a list of engine ids");
    const RosterEngine& engine = EngineField(roster, item.get<std::string>());
    for (const RosterEngine& chosen : engines) {
      // A match finds its engines by label, so two players with the same label could not be told
      // apart.
      if (chosen.player.label == engine.player.label) {
        throw ApiError(400, "\"" + engine.player.label + "\" is chosen twice");
      }
    }
    engines.push_back(engine);
  }
  if (engines.size() < 2) throw ApiError(400, "choose at least two engines");
  RoundRobinOptions round_robin;
  round_robin.games_per_pairing = 2;
  if (body.contains("games")) {
    const Json& games_field = body["games"];
    // The type is tested before the value is read. Reading 64 bits before the range check matters:
    // 4294967298 narrowed to an int would become 2 and pass.
    if (!games_field.is_number_integer() || games_field.get<int64_t>() < 2 ||
        games_field.get<int64_t>() > kMaxGamesPerPairing || games_field.get<int64_t>() % 2 != 0) {
      throw ApiError(400, "\"games\" is an even number from 2 to " +
                              std::to_string(kMaxGamesPerPairing) +
                              ": each opening is played with both colours");
    }
    round_robin.games_per_pairing = games_field.get<int>();
  }
  std::chrono::milliseconds pace{0};
  if (body.contains("pace_ms")) {
    const Json& field = body["pace_ms"];
    // Range-checked in 64 bits for the same reason as the number of games; 0 and the maximum are
    // both allowed.
    if (!field.is_number_integer() || field.get<int64_t>() < 0 ||
        field.get<int64_t>() > kMaxPaceMs) {
      throw ApiError(400,
                     "\"pace_ms\" is the delay after each move in milliseconds, from 0 (as "
                     "fast as possible) to " +
                         std::to_string(kMaxPaceMs));
    }
    pace = std::chrono::milliseconds(field.get<int64_t>());
  }
  round_robin.pool.jobs = options.jobs;
  round_robin.pool.time_limit = options.time_limit;
  round_robin.openings = BuiltInLines();
  round_robin.stop_when_unplayed = false;  // a program that does not start costs its games only
  std::shared_ptr<WatchRun> run;
  {
    // The check and the replacement share one lock, so two requests at the same moment cannot both
    // start a match.
    std::lock_guard lock(mutex);
    if (watch && !watch->finished()) {
      throw ApiError(409, "match " + watch->id() + " is still being played; wait for its end");
    }
    run = std::make_shared<WatchRun>(RandomHex(kIdBytes), engines, round_robin, pace);
    watch = run;
  }
  // Started after the lock is released; from here the games go on in the background, and the 202
  // answer shows the state at the start.
  run->Start();
  SendJson(res, run->Snapshot(nullptr), 202);
}

void WebServer::Impl::WatchEvents(const std::shared_ptr<WatchRun>& run, httplib::Response& res) {
  // The stream lasts as long as the match: it gets a thread of its own.
  if (!ConnectionGate::HoldThreadForStream()) {
    throw ApiError(503, "too many event streams are open; close some pages and try again");
  }
  res.set_header("Cache-Control", "no-cache");
  // The provider below is called again and again after this function has returned, so its state
  // lives on the heap and is shared by copies of the callback.
  auto cursor = std::make_shared<uint64_t>(0);
  auto need_snapshot = std::make_shared<bool>(true);
  res.set_chunked_content_provider(
      "text/event-stream", [this, run, cursor, need_snapshot](size_t, httplib::DataSink& sink) {
        // Returning false ends the stream at once; sink.done() is the regular end, which completes
        // the chunked body.
        if (stopping) return false;
        if (*need_snapshot) {
          *need_snapshot = false;
          // Snapshot also sets the cursor to the last event it covers, so the stream goes on with
          // the next one and repeats nothing.
          const std::string text = EventText("snapshot", JsonText(run->Snapshot(cursor.get())));
          if (!sink.write(text.data(), text.size())) return false;
          if (run->finished()) sink.done();
          return true;
        }
        std::vector<WatchEvent> events;
        if (!run->EventsAfter(*cursor, std::chrono::seconds(10), stopping, &events)) {
          *need_snapshot = true;  // fell too far behind
          return true;
        }
        // The wait above also ends when the server stops, so the flag is tested again before
        // anything is written.
        if (stopping) return false;
        // Ten seconds passed without an event. A line that begins with a colon is a comment in
        // this format, so the page's event handlers do not see it.
        if (events.empty()) {
          const std::string ping = ": waiting\n\n";  // finds readers that have gone
          return sink.write(ping.data(), ping.size());
        }
        for (const WatchEvent& event : events) {
          const std::string text = EventText(event.type, event.data);
          if (!sink.write(text.data(), text.size())) return false;
          *cursor = event.number;
          // "done" is the last event a run pushes, so nothing is left to wait for.
          if (event.type == "done") {
            sink.done();
            break;
          }
        }
        return true;
      });
}

void WebServer::Impl::Replay(const httplib::Request& req, httplib::Response& res) {
  const Json body = ParseBody(req, options.max_body);
  // The text is taken from "record" if present, otherwise from "ggf"; with neither, the error
  // names "ggf".
  const std::string text = StringField(body, body.contains("record") ? "record" : "ggf");
  std::string error;
  const std::optional<GameText> game = ReadGameText(text, &error);
  // 422 and not 400: the body was proper JSON, but its text could not be read as a game.
  if (!game) throw ApiError(422, error);
  Json steps = Json::array();
  // Walks through the game one move at a time and ends as the final position, which PersonResult
  // needs below.
  game::Position p = game->start;
  for (size_t i = 0; i < game->moves.size(); ++i) {
    MoveRecord move;
    move.colour = game->movers[i];
    move.square = game->moves[i];
    // Must come before the move is played, as MoveJson takes the position in which the move was
    // made.
    const Json move_json = MoveJson(move, p);
    if (move.square == kPass) {
      game::Pass(p);
    } else {
      game::Play(p, move.square);
    }
    Json step = PositionJson(p);
    step["move"] = move_json;
    steps.push_back(step);
  }
  Json properties = Json::object();
  for (const auto& [name, value] : game->properties) properties[name] = value;
  SendJson(res, {{"format", game->format},
                 {"black", game->black},
                 {"white", game->white},
                 {"result", PersonResult(*game, p)},
                 {"properties", properties},
                 {"start", PositionJson(game->start)},
                 {"steps", steps}});
}

void WebServer::Impl::Think(const httplib::Request& req, httplib::Response& res) {
  const Json body = ParseBody(req, options.max_body);
  const RosterEngine& engine = EngineField(roster, StringField(body, "engine"));
  std::string error;
  std::optional<game::Position> position = ParsePosition(StringField(body, "position"), &error);
  if (!position) throw ApiError(400, "\"position\": " + error);
  // Tested before the pass below: when neither side can move there is no one to ask, and a pass
  // would not help.
  if (game::GameOver(*position)) throw ApiError(409, "the game is over in this position");
  Json answer = {{"engine", engine.player.label}};
  // The game is not over, so the other side has a move. The pass is made for the side to move, and
  // the engine answers for its opponent; if black is stuck, "passed" is black and "side" is white.
  if (!game::LegalMoves(*position)) {
    // The name is taken first, because Pass changes the side to move.
    answer["passed"] = ColourName(position->to_move);
    game::Pass(*position);
  }
  PlayerOptions player_options;
  player_options.time_limit = options.time_limit;
  // An engine is opened for this one request and released on return, so nothing carries over to
  // the next question.
  const std::unique_ptr<Player> player = OpenPlayer(engine.player, player_options, &error);
  if (!player) throw ApiError(502, engine.player.label + " could not be started: " + error);
  const MoveAnswer move = player->Move({*position, {}, *position});
  // 502 marks a failure of the engine, not of the request, as when it cannot be started.
  if (!move.ok()) throw ApiError(502, engine.player.label + " " + move.reason);
  answer["side"] = ColourName(position->to_move);
  answer["square"] = game::SquareName(move.square);
  answer["remark"] = move.remark;
  answer["score"] = move.score ? Json(*move.score) : Json(nullptr);
  answer["seconds"] = move.seconds;
  SendJson(res, answer);
}

void WebServer::Impl::Evaluate(const httplib::Request& req, httplib::Response& res) {
  const Json body = ParseBody(req, options.max_body);
  const RosterEngine& engine = EngineField(roster, StringField(body, "engine"));
  const auto list = body.find("positions");
  // The length is checked before any position is parsed, so an oversized list costs little.
  if (list == body.end() || !list->is_array() || list->size() > kMaxEvaluatedPositions) {
    throw ApiError(400, "\"positions\" must be a list of at most " +
                            std::to_string(kMaxEvaluatedPositions) + " positions");
  }
  std::vector<game::Position> positions;
  for (size_t i = 0; i < list->size(); ++i) {
    const Json& item = (*list)[i];
    std::string error;
    const std::optional<game::Position> position =
        item.is_string() ? ParsePosition(item.get<std::string>(), &error) : std::nullopt;
    if (!position) {
      // The index counts from 0: a bad third entry is reported as "positions"[2]. One bad entry
      // refuses the whole list before the engine is asked.
      throw ApiError(400, "\"positions\"[" + std::to_string(i) +
                              "]: " + (item.is_string() ? error : "must be a position text"));
    }
    positions.push_back(*position);
  }
  SendJson(res, EvaluationJson(engine, positions, options.time_limit));
}

void WebServer::Impl::Routes() {
  // The library is given the same body limit, request count and idle time as the gate, so that
  // what it enforces and tells clients agrees with what the gate does.
  server.set_payload_max_length(options.max_body);
  server.set_keep_alive_max_count(GatedServer::kRequestsPerConnection);
  server.set_keep_alive_timeout(
      std::chrono::duration_cast<std::chrono::seconds>(gate.limits().idle_timeout).count());
  server.set_default_headers({AnswerHeaders().begin(), AnswerHeaders().end()});
  // The library calls this for error statuses, including those SendError has already answered.
  server.set_error_handler([this](const httplib::Request& req, httplib::Response& res) {
    // A body read short by its limits: the library only knows it failed.
    if (const RequestStream* stream = RequestStream::Current()) {
      if (stream->overrun() == RequestStream::Overrun::kTooLarge) res.status = 413;
      if (stream->overrun() == RequestStream::Overrun::kTooSlow) res.status = 408;
    }
    // An answer that already has a body keeps it; the messages below are for errors raised by the
    // library or by a bare status.
    if (!res.body.empty()) return;
    if (res.status == 413) {
      SendError(res, 413, TooLarge(options.max_body));
    } else if (res.status == 408) {
      SendError(res, 408,
                "the request was not sent whole within " + SecondsText(options.request_deadline));
    } else if (res.status == 404) {
      SendError(res, 404, "nothing here: " + req.path);
    } else {
      SendError(res, res.status, "the request could not be served");
    }
  });

  // Runs before every route, the static files included. Returning Handled ends the request with
  // the answer set here. The port is read through this on each request, because it is not yet
  // known when the routes are set up.
  server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    const std::optional<std::string> refusal = RefusedRequest(
        req.get_header_value("Host"), req.get_header_value("Origin"), options.listen, port);
    if (refusal) {
      SendError(res, 403, *refusal);
      return httplib::Server::HandlerResponse::Handled;
    }
    // An empty token turns the token check off; the Host and Origin check above has still been
    // made.
    if (options.token.empty()) return httplib::Server::HandlerResponse::Unhandled;
    // Beyond this machine: the token of the address `serve` printed, from
    // the address itself once, then from the cookie it leaves.
    const std::string cookie = TokenCookie(port);
    // Browsers share cookies between the ports of one host, so the cookie's name is made with the
    // port to keep two servers' tokens from replacing each other.
    if (TokenMatches(options.token, CookieValue(req.get_header_value("Cookie"), cookie))) {
      return httplib::Server::HandlerResponse::Unhandled;
    }
    if (TokenMatches(options.token, req.get_param_value("token"))) {
      // The page's later requests carry no ?token= and pass by this cookie. HttpOnly hides it from
      // scripts, and SameSite=Strict keeps the browser from sending it with requests that other
      // sites cause.
      res.set_header("Set-Cookie",
                     cookie + "=" + options.token + "; Path=/; HttpOnly; SameSite=Strict");
      return httplib::Server::HandlerResponse::Unhandled;
    }
    SendError(res, 403,
              "refused: this server needs its token; open the address with ?token= that "
              "reversi serve printed when it started");
    return httplib::Server::HandlerResponse::Handled;
  });

  // Looks the path up by exact match among the files compiled in, so no request path reaches the
  // disk. It returns false when there is no such file.
  auto asset = [](const std::string& path, httplib::Response& res) {
    for (const WebAsset& file : WebAssets()) {
      if (file.path == path) {
        res.set_content(std::string(file.body), std::string(file.content_type).c_str());
        return true;
      }
    }
    return false;
  };
  server.Get(
      "/", [asset](const httplib::Request&, httplib::Response& res) { asset("/index.html", res); });
  // Matches one level of lower-case letters and underscores only: a new file whose name has a
  // digit or a hyphen would need this pattern widened.
  server.Get(R"(/[a-z_]+\.(html|css|js|svg|png))",
             [asset](const httplib::Request& req, httplib::Response& res) {
               // Only the status is set; the error handler above sees the empty body and writes
               // the message.
               if (!asset(req.path, res)) res.status = 404;
             });

  server.Get(
      "/api/engines", Api([this](const httplib::Request&, httplib::Response& res) {
        Json engines = Json::array();
        for (const RosterEngine& engine : roster.engines()) {
          // The "id" given here is the label that the other requests send back as "engine" or in
          // "engines".
          engines.push_back({{"id", engine.player.label},
                             {"name", engine.name},
                             {"interface", engine.interface},
                             {"values", engine.values.carrier != ValueReport::Carrier::kNone},
                             {"settings", engine.settings}});
        }
        SendJson(res,
                 {{"engines", engines},
                  {"jobs", options.jobs},
                  {"time_limit", options.time_limit ? Json(*options.time_limit) : Json(nullptr)}});
      }));

  server.Post("/api/play", Api([this](const httplib::Request& req, httplib::Response& res) {
                NewGame(req, res);
              }));
  // The pattern admits just the lower-case hexadecimal ids that NewGame hands out; other text
  // falls through to the general 404.
  server.Get(R"(/api/play/([0-9a-f]+))",
             Api([this](const httplib::Request& req, httplib::Response& res) {
               SendJson(res, FindGame(req.matches[1])->State());
             }));
  server.Post(R"(/api/play/([0-9a-f]+)/move)",
              Api([this](const httplib::Request& req, httplib::Response& res) {
                const Json body = ParseBody(req, options.max_body);
                const std::shared_ptr<PlaySession> game = FindGame(req.matches[1]);
                SendJson(res, game->Move(StringField(body, "square")));
              }));
  server.Post(R"(/api/play/([0-9a-f]+)/undo)",
              Api([this](const httplib::Request& req, httplib::Response& res) {
                SendJson(res, FindGame(req.matches[1])->Undo());
              }));
  server.Post(R"(/api/play/([0-9a-f]+)/back)",
              Api([this](const httplib::Request& req, httplib::Response& res) {
                const Json body = ParseBody(req, options.max_body);
                const auto moves = body.find("moves");
                // An unsigned integer is required, so -1, 1.5 and "3" are refused before the value
                // is read as a size.
                if (moves == body.end() || !moves->is_number_unsigned()) {
                  throw ApiError(400, "\"moves\" must be the number of moves to keep");
                }
                SendJson(res, FindGame(req.matches[1])->BackTo(moves->get<size_t>()));
              }));
  server.Get(R"(/api/play/([0-9a-f]+)/ggf)",
             Api([this](const httplib::Request& req, httplib::Response& res) {
               const std::string id = req.matches[1];
               res.set_header("Content-Disposition",
                              "attachment; filename=\"reversi-game-" + id + ".ggf\"");
               res.set_content(FindGame(id)->Ggf(), "application/x-ggf; charset=utf-8");
             }));

  server.Post("/api/watch", Api([this](const httplib::Request& req, httplib::Response& res) {
                NewWatch(req, res);
              }));
  // The current match, or the last: a page loaded again follows it.
  server.Get("/api/watch", Api([this](const httplib::Request&, httplib::Response& res) {
               std::shared_ptr<WatchRun> run;
               {
                 // Only the pointer is copied under the lock; finished() takes the run's own mutex
                 // and is called after this one is released.
                 std::lock_guard lock(mutex);
                 run = watch;
               }
               // With no match yet the id is null and the status is still 200, so a page can ask
               // without handling an error.
               SendJson(res, run ? Json{{"id", run->id()}, {"finished", run->finished()}}
                                 : Json{{"id", nullptr}});
             }));
  server.Get(R"(/api/watch/([0-9a-f]+))",
             Api([this](const httplib::Request& req, httplib::Response& res) {
               SendJson(res, FindWatch(req.matches[1])->Snapshot(nullptr));
             }));
  server.Get(R"(/api/watch/([0-9a-f]+)/events)",
             Api([this](const httplib::Request& req, httplib::Response& res) {
               WatchEvents(FindWatch(req.matches[1]), res);
             }));

  server.Post(R"(/api/watch/([0-9a-f]+)/stop)",
              Api([this](const httplib::Request& req, httplib::Response& res) {
                const std::shared_ptr<WatchRun> run = FindWatch(req.matches[1]);
                // Only asks for the end: the answer goes out at once, and the event stream's
                // "done" tells when the match is really over.
                run->Stop();
                SendJson(res, {{"id", run->id()}, {"stopping", true}});
              }));
  server.Get(R"(/api/watch/([0-9a-f]+)/games/(\d+)/ggf)",
             Api([this](const httplib::Request& req, httplib::Response& res) {
               const std::shared_ptr<WatchRun> run = FindWatch(req.matches[1]);
               const std::string number = req.matches[2];
               const std::optional<size_t> game = ReadNumber<size_t>(number);
               const std::optional<std::string> ggf =
                   game && *game >= 1 ? run->GameGgf(*game - 1) : std::nullopt;
               if (!ggf)
                 throw ApiError(404, "game " + number + " of match " + run->id() +
                                         " is not over or was not played");
               res.set_header("Content-Disposition", "attachment; filename=\"reversi-match-" +
                                                         run->id() + "-game-" + number + ".ggf\"");
               res.set_content(*ggf, "application/x-ggf; charset=utf-8");
             }));

  server.Post("/api/replay", Api([this](const httplib::Request& req, httplib::Response& res) {
                Replay(req, res);
              }));
  server.Post("/api/think", Api([this](const httplib::Request& req, httplib::Response& res) {
                Think(req, res);
              }));
  server.Post("/api/hints", Api([this](const httplib::Request& req, httplib::Response& res) {
                const Json body = ParseBody(req, options.max_body);
                const RosterEngine& engine = EngineField(roster, StringField(body, "engine"));
                SendJson(res,
                         HintsJson(engine, PositionField(body, "position"), options.time_limit));
              }));
  server.Post("/api/evaluate", Api([this](const httplib::Request& req, httplib::Response& res) {
                Evaluate(req, res);
              }));
  // A settings change writes the user's settings store: like every request
  // it passes the Host and Origin checks above, and as a POST of JSON it
  // cannot come from another site's form.
  server.Get(R"(/api/settings/([^/]+))",
             Api([this](const httplib::Request& req, httplib::Response& res) {
               // An unknown id is answered with 400 and the list of engines, as for the other
               // engine requests.
               const RosterEngine& engine = EngineField(roster, req.matches[1]);
               // Empty steps open the dialog and cancel it, so reading the settings changes
               // nothing.
               SendJson(res, SettingsJson(engine, "", options.time_limit));
             }));
  server.Post(R"(/api/settings/([^/]+))",
              Api([this](const httplib::Request& req, httplib::Response& res) {
                const Json body = ParseBody(req, options.max_body);
                const RosterEngine& engine = EngineField(roster, req.matches[1]);
                // Passes the whole body on, since its fields and button are checked against the
                // dialog there.
                SendJson(res, SaveSettingsJson(engine, body, options.time_limit));
              }));
}

namespace {

// The listening socket is ours alone.  The library's default also sets
// SO_REUSEPORT, with which a second server binds the same port and the
// kernel deals the connections out between the two: games would answer
// "no game" at random.  SO_REUSEADDR alone only allows a restart while old
// connections linger in TIME_WAIT.
void ExclusiveSocketOptions(socket_t sock) {
  int yes = 1;
#ifdef _WIN32
  // On Windows SO_REUSEADDR would let another program take the same port, so the exclusive option
  // is the one to set.
  setsockopt(sock, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&yes),
             sizeof yes);
#else
  setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
#endif
}

std::string BindFailure(int error_number) {
  switch (error_number) {
    case EADDRINUSE:
      return "address already in use (another program listens there: is another reversi serve "
             "running? --port picks another port, --port 0 any free one)";
    case EACCES:
      return "permission denied (ports below 1024 need privileges)";
    case EADDRNOTAVAIL:
      return "no such address on this machine";
    // Zero means that the system reported no error, as Bind clears errno beforehand; the failure
    // then lies elsewhere, such as in an address that could not be resolved.
    case 0:
      return "the address could not be used";
    default:
      return std::strerror(error_number);
  }
}

}  // namespace

WebServer::WebServer(EngineRoster roster, ServeOptions options)
    : impl_(std::make_unique<Impl>(std::move(roster), std::move(options))) {
  // Must be set before Bind, because the library applies these options when it creates the socket.
  impl_->server.set_socket_options(ExclusiveSocketOptions);
  impl_->Routes();
}

WebServer::~WebServer() {
  // The order matters: no new connections, then the end of the requests being served, then the
  // match. Only after that is Impl destroyed.
  Stop();
  // The requests being served use what Impl holds: they end first.
  impl_->gate.Shutdown();
  std::shared_ptr<WatchRun> run;
  {
    std::lock_guard lock(impl_->mutex);
    // The pointer is copied so that the run's own mutex is not taken while Impl's is held.
    run = impl_->watch;
  }
  // A match still being played (perhaps at a slow pace) ends with the server.
  if (run) {
    // The run's destructor joins its threads; without this stop it would wait for the remaining
    // games at their pace.
    run->Stop();
    run->WakeReaders();
  }
}

int WebServer::Bind(std::string* error) {
  // Cleared so that an error left by some earlier call is not reported as the reason for this
  // failure.
  errno = 0;
  // Port 0 lets the system choose, and the chosen number is returned; a failure gives -1 either
  // way.
  const int port = impl_->options.port == 0
                       ? impl_->server.bind_to_any_port(impl_->options.listen)
                       : (impl_->server.bind_to_port(impl_->options.listen, impl_->options.port)
                              ? impl_->options.port
                              : -1);
  // Kept because the origin check and the name of the token cookie depend on the real port, so it
  // must be set before requests are served.
  impl_->port = port;
  if (port > 0) impl_->server.WidenBacklog();
  // The caller may pass null for error when the return value is enough.
  if (port < 0 && error) {
    // The library closes the socket after a failed bind, which leaves the
    // bind's error alone.
    const int error_number = LastSocketError();
    *error = "cannot listen on " + impl_->options.listen + " port " +
             std::to_string(impl_->options.port) + ": " + BindFailure(error_number);
  }
  return port;
}

// Blocks until Stop is called, and needs a successful Bind first.
void WebServer::Run() { impl_->server.listen_after_bind(); }

void WebServer::Stop() {
  // Set before the readers are woken: one that woke and found it still false would go back to
  // waiting.
  impl_->stopping = true;
  {
    std::lock_guard lock(impl_->mutex);
    // Event streams may be asleep for up to ten seconds; waking them lets their threads end at
    // once. The match itself plays on until the destructor stops it.
    if (impl_->watch) impl_->watch->WakeReaders();
  }
  impl_->server.stop();
}

}  // namespace host::web
