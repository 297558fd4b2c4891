#pragma once
// External engine programs as players (host/external/engine_program.h),
// their command split into words like a shell's (no shell runs).  The program is
// started when the player is opened, spoken to as the protocol's client, and
// ended with its whole process group when the player goes (after each game:
// the game pool opens players per game).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/engine_programs/engine_process.h"
#include "host/player/player.h"
#include "host/player/player_spec.h"

namespace host {

// How tables and file names call the program: its name= setting, or else
// its program's file name followed by the later words that are not
// options, "gtp-rhino", "reversi-gtp-Kite".
std::string ExternalLabel(const EngineProgram& program);

// The words to start the program of `player_spec` with, once its folder is there;
// nullopt and a one-line error starting with the player's source otherwise.
std::optional<std::vector<std::string>> ProgramArgv(const PlayerSpec& player_spec,
                                                    std::string* error);

// Opens the program of `player_spec` as a ProgramPlayer (GtpPlayer, NboardPlayer):
// started and greeted; nullptr and a one-line error starting with the
// player's source when it cannot be.
template <typename ProgramPlayer>
std::unique_ptr<Player> OpenProgram(const PlayerSpec& player_spec, const PlayerOptions& options,
                                    std::string* error) {
  const std::optional<std::vector<std::string>> argv = ProgramArgv(player_spec, error);
  if (!argv) return nullptr;
  std::string why;
  std::unique_ptr<Player> player =
      ProgramPlayer::Open(player_spec.source, player_spec.program, *argv, options, &why);
  if (!player && error) *error = player_spec.source + ": " + why;
  return player;
}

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
