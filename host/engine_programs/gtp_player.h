#pragma once
// A GTP engine as a player.  The host is the controller: it replays the
// moves the engine has not seen with "play" (passes as "play C pass"; an
// engine that refuses those gets the next move of the same colour instead,
// which GTP engines for Othello read as an implied pass) and asks
// "genmove C" for the engine's own moves.  GTP has no way to set up a
// board, so only games from the starting position can be played.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/engine_programs/external_player.h"
#include "host/player/player_kind.h"

namespace host {

class GtpPlayer : public Player {
 public:
  struct Response {
    bool success = false;  // "=" rather than "?"
    std::string text;      // the answer without the status and id, lines joined by "\n"
  };

  static std::unique_ptr<GtpPlayer> Open(const std::string& player_arg,
                                         const EngineProgram& program,
                                         const std::vector<std::string>& argv,
                                         const PlayerOptions& options, std::string* error);
  ~GtpPlayer() override;

  std::string Name() const override { return name_; }
  std::string Source() const override { return player_arg_; }
  std::string Description() const override;
  // GTP has no command that sets up a board.
  bool TakesSetUpBoards() const override { return false; }
  MoveAnswer Move(const GameSoFar& game) override;

  // Reads one response from GTP lines: "=[id] text" or "?[id] text", the
  // lines after it up to an empty line.  Blank lines before it are skipped;
  // an id written apart from the "=" ("= 5 d3") is dropped when it is `id`.
  // nullopt when a line is not a response.
  static std::optional<Response> ParseResponse(const std::vector<std::string>& lines, int id);

 private:
  GtpPlayer(const std::string& player_arg, const EngineProgram& program,
            const std::vector<std::string>& argv, std::optional<double> time_limit)
      : player_arg_(player_arg), session_(argv, program.dir, program.sandboxed, time_limit) {}

  // Sends a command and reads its response; nullopt once the program failed.
  std::optional<Response> Command(const std::string& command,
                                  std::optional<Clock::time_point> deadline);
  // Brings the engine's board to `game` (not counting a pending genmove).
  bool Catch(const GameSoFar& game, std::optional<Clock::time_point> deadline);

  std::string player_arg_;
  ExternalSession session_;
  std::string name_;
  std::string version_;
  int next_id_ = 1;
  bool started_game_ = false;
  std::vector<int> known_;  // the moves the engine has on its board
};

// The GTP row of the player kinds' table: "gtp:COMMAND".  GTP's answers
// carry no value.
const PlayerKind& GtpKind();

}  // namespace host
