#pragma once
// The server behind `reversi serve`: the page's files, a JSON API and the
// live events of matches.
//
//   GET  /api/engines                 the engines to choose from, by id ("values":
//                                     whether they give hints and graphs, "settings":
//                                     whether they have a settings dialog)
//   POST /api/play   {engine, colour} a new game against an engine
//   GET  /api/play/ID                 its state
//   POST /api/play/N/move {square}    the person's move; the engine answers
//   POST /api/play/N/undo             back to the person's previous move
//   POST /api/play/N/back {moves}     back to the position after that many moves
//   GET  /api/play/N/ggf              the game as a GGF record
//   POST /api/watch  {engines, games, pace_ms}  a match (two engines) or round robin
//   GET  /api/watch                   {id, finished} of the current or last match; id null: none
//   GET  /api/watch/N                 its standings, games and running games
//   GET  /api/watch/N/events          the same as server-sent events
//   POST /api/watch/N/stop            ends it; the games played are kept
//   GET  /api/watch/N/games/K/ggf     its finished game K (1, 2, ...) as GGF
//   POST /api/replay {record}         a GGF record, a .txt record or a transcript
//                                     as positions, checked
//   POST /api/think  {engine, position}  one move of an engine
//   POST /api/hints  {engine, position}  the value of every legal move
//   POST /api/evaluate {engine, positions}  the value of each position, for black
//                                     (analysis_api.h)
//   GET  /api/settings/ID             an engine's settings as its dialog shows them
//   POST /api/settings/ID {fields, button}  the dialog worked: its rules, messages
//                                     and saving are the plug-in's (settings_api.h)
//
// Only requests for this server are answered: a Host or Origin of another
// site is refused with 403 (request_origin.h), and so is a request without
// the token when there is one.  Connections and requests are bounded
// (connection_gate.h): a body over `max_body` is answered 413, headers over
// their limits 431, a request not sent whole within 10 s 408, a client with
// too many connections 503.  Every answer forbids framing and type sniffing.
// Refused requests get a 4xx status and {"error": "..."}.  POST bodies must be
// JSON (Content-Type application/json, which a page of another site cannot
// send without asking first) of at most `max_body` bytes.
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "host/web/engine_roster.h"

namespace host::web {

inline constexpr double kDefaultTimeLimit = 10.0;  // seconds

struct ServeOptions {
  std::string listen = "127.0.0.1";
  int port = 8088;  // 0: any free port
  int jobs = 1;     // games at once in a match
  // Per engine move: an engine that hangs cannot hold a game, a match or
  // a hint for ever.
  std::optional<double> time_limit = kDefaultTimeLimit;
  size_t max_body = 256 * 1024;
  size_t max_play_games = 8;  // open games against an engine; the oldest is closed
  // When not empty, every request must carry it: as ?token= once, then in
  // the cookie that answer sets (request_origin.h).
  std::string token;
  // From a request's first byte to its last (headers and body).
  std::chrono::milliseconds request_deadline{10000};
};

class WebServer {
 public:
  WebServer(EngineRoster roster, ServeOptions options);
  ~WebServer();
  WebServer(const WebServer&) = delete;
  WebServer& operator=(const WebServer&) = delete;

  // Binds the address; the port (the one chosen when 0 was asked), or -1 and
  // an error.
  int Bind(std::string* error);
  // Serves until Stop() (from another thread or a signal handler's thread).
  void Run();
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace host::web
