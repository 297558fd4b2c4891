#pragma once
// An NBoard engine as a player.  The host acts as the GUI: "nboard 2", the
// game as "set game GGF" (or "move MV" for moves since the engine last
// heard), "set depth" when a depth is set, "ping N", then "go"; replies before the matching
// "pong" are stale and dropped, and the answer is "=== MV[/EVAL[/TIME]]",
// solved (MoveAnswer::solved) when the search line before it for that move
// says depth "100%".
// Lines the host does not know ("search", "status", anything else) are
// skipped, as the protocol asks of both sides.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/engine_programs/external_player.h"
#include "host/player/player_kind.h"

namespace host {

class NboardPlayer : public Player {
 public:
  struct Answer {
    int square = kPass;           // kPass for "PA", "pass", "--"
    std::optional<double> score;  // EVAL, from the side to move, in discs
  };

  static std::unique_ptr<NboardPlayer> Open(const std::string& player_arg,
                                            const EngineProgram& program,
                                            const std::vector<std::string>& argv,
                                            const PlayerOptions& options, std::string* error);
  ~NboardPlayer() override;

  std::string Name() const override { return name_; }
  std::string Source() const override { return player_arg_; }
  std::string Description() const override { return player_arg_ + ": " + name_ + ", NBoard"; }
  MoveAnswer Move(const GameSoFar& game) override;
  // EVAL of "=== MV/EVAL" is its value, from the side to move, in discs;
  // exact where its last search line for that move was at depth "100%".
  ValueReport Values() const override { return {ValueReport::Carrier::kScore, -1}; }

  // The text after "=== ": "F5", "f5/1.5/0.2", "PA", "D6//". nullopt when it
  // is not a move.
  static std::optional<Answer> ParseAnswer(const std::string& text);

  // A line "search PV EVAL 0 DEPTH [TEXT]" that an engine may send while it
  // thinks: the first move of PV, and whether DEPTH is "100%", an exact solve
  // ("100%W" only tells a win or a loss).  nullopt for any other line.
  struct Search {
    int square = kPass;
    bool solved = false;
  };
  static std::optional<Search> ParseSearch(const std::string& line);

 private:
  NboardPlayer(const std::string& player_arg, const EngineProgram& program,
               const std::vector<std::string>& argv, std::optional<double> time_limit)
      : player_arg_(player_arg),
        depth_(program.depth),
        session_(argv, program.dir, program.sandboxed, time_limit) {}

  // "ping N", then reads up to "pong N" (or a later number); other lines
  // only update the name.  False once the program failed.
  bool Synchronise(std::optional<Clock::time_point> deadline);
  bool Tell(const GameSoFar& game);
  void Note(const std::string& line);  // "set myname NAME"

  std::string player_arg_;
  // Sent with "set depth" before every "go"; without it the engine plays at
  // the level it was started with (an NBoard engine's own default).
  std::optional<int> depth_;
  ExternalSession session_;
  std::string name_;
  int next_ping_ = 1;
  bool told_ = false;
  game::Position start_;
  std::vector<int> known_;  // the moves the engine has been told
};

// The NBoard row of the player kinds' table: "nboard:COMMAND".
const PlayerKind& NboardKind();

}  // namespace host
