#pragma once
// External engine programs as players: "gtp:COMMAND" and "nboard:COMMAND",
// COMMAND split into words like a shell's (no shell runs).  The program is
// started when the player is opened, spoken to as the protocol's client, and
// ended with its whole process group when the player goes (after each game:
// the game pool opens players per game).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/external/engine_process.h"
#include "host/external/engine_program.h"
#include "host/player/player.h"

namespace host {

// True for "gtp:...", "nboard:..." and the forms with settings, "gtp[...]:...".
bool IsExternalPlayer(const std::string& player_arg);

// nullptr and a one-line error when the command is malformed or the program
// cannot be started or does not answer as the protocol asks.
std::unique_ptr<Player> OpenExternalPlayer(const std::string& player_arg,
                                           const PlayerOptions& options, std::string* error);

// How an engine program's answers carry its value, known without starting
// it: NBoard's EVAL is a score in discs (exact where the engine says it
// solved the game); GTP's answers have none.
ValueReport ExternalValueReport(EngineProgram::Protocol protocol);

// How tables and file names call the program: its file name followed by the
// later words that are not options, "gtp-rhino", "reversi-gtp-Kite".
std::string ExternalLabel(const std::string& player_arg);

// What the GTP and NBoard players share: the program, the clock of one
// request, and what their failures look like.
class ExternalSession {
 public:
  ExternalSession(const std::vector<std::string>& argv, const std::string& dir, bool sandboxed,
                  std::optional<double> time_limit)
      : argv_(argv), dir_(dir), sandboxed_(sandboxed), time_limit_(time_limit) {}

  bool Start(std::string* error) { return process_.Start(argv_, dir_, sandboxed_, error); }
  EngineProcess& process() { return process_; }

  // The deadline of a request that starts now (none without a time limit).
  std::optional<Clock::time_point> Deadline() const;
  // The deadline of the greeting after start-up: the time limit, but at
  // least kStartupSeconds (an interpreter or an opening book may take longer
  // than a move), and kStartupSeconds without a time limit too, so that a
  // program that never answers is reported instead of waited for.
  std::optional<Clock::time_point> StartupDeadline() const;
  static constexpr double kStartupSeconds = 30.0;

  // Sends one line; false (and `failure` set) when the program is gone.
  bool Send(const std::string& line);
  // The next line; nullopt (and `failure` set) when the program died, went
  // silent past the deadline or sent an over-long line.
  std::optional<std::string> ReadLine(std::optional<Clock::time_point> deadline);

  // Once set, every later request fails the same way: the program is gone.
  const std::optional<MoveAnswer>& failure() const { return failure_; }
  void Fail(Failure failure, const std::string& reason);

 private:
  std::vector<std::string> argv_;
  std::string dir_;
  bool sandboxed_ = false;
  std::optional<double> time_limit_;
  EngineProcess process_;
  std::optional<MoveAnswer> failure_;
};

// Text from a program made safe to print (UTF-8 kept): control characters become spaces,
// at most `limit` bytes.
std::string ProgramText(const std::string& text, size_t limit = 120);

}  // namespace host
