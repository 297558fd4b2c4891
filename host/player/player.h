#pragma once
// A player of a game: whatever answers "your move" for one side, a plug-in
// in a worker process (host/plugins/), an external program speaking an
// engine protocol (host/external/) or a person at the terminal (host/cli/);
// host/lineup/ opens the first two from their names.  The referee, the
// scheduler and the records talk to players only.
#include <optional>
#include <string>
#include <vector>

#include "game/game_board.h"

namespace host {

constexpr int kPass = -1;

// How a player is opened, whatever its kind.
struct PlayerOptions {
  std::optional<double> time_limit;  // per move, seconds; none: wait for ever
};

// Why a player's answer is not a move.
enum class Failure {
  kNone,
  kCrashed,    // the player's process died (signal, exit) or garbled the connection
  kTimedOut,   // no answer within the time limit
  kIllegal,    // an occupied or non-capturing square, or one off the board
  kNoMove,     // no move although the side to move has one
  kRejected,   // the Rvs plug-in refused the PositionString
  kMalformed,  // not a move reply at all
  kResigned,   // a person gave the game up
};

struct MoveAnswer {
  Failure failure = Failure::kNone;
  int square = -1;              // the legal move when failure is kNone
  std::string remark;           // UTF-8, safe to print
  std::optional<double> score;  // as the player reported it, when it reports one
  // The player says `score` is the exact final margin: it solved the game to
  // the end (an NBoard engine's search line at depth "100%").
  bool solved = false;
  double seconds = 0.0;  // wall-clock time of the call
  std::string reason;    // what went wrong, for people and records

  bool ok() const { return failure == Failure::kNone; }
};

// How a player's answers carry its value of the position it was asked
// about, for the side to move there (host/analysis/ reads it).
struct ValueReport {
  enum class Carrier {
    kNone,         // no value (or a constant one, as Otter's score)
    kScore,        // MoveAnswer::score, in discs
    kStateRemark,  // the remark "STATE(n)": Ember's minimax value
  };
  Carrier carrier = Carrier::kNone;
  // The player solves to the end of the game with this many empty squares
  // or fewer; -1 when it is not known to.
  int exact_empties = -1;
};

// The game as far as it has been played: what a player that keeps its own
// board (an external program) needs to follow it.
struct GameSoFar {
  game::Position start;
  std::vector<int> moves;  // every move since `start`, kPass for passes
  game::Position current;  // the position after `moves`
};

// A player's own answer for every legal move of a position: each as its
// answer would be were that move its choice, carrying the value its search of
// the position gives the move (Player::MoveAnswers).
struct MoveAnswers {
  bool given = false;                 // false: the player cannot tell them
  std::vector<MoveAnswer> moves;      // one per legal move, in the order the player breaks ties
  std::optional<MoveAnswer> failure;  // the call failed, as Move can
};

class Player {
 public:
  virtual ~Player() = default;
  // How tables and records name the player (UTF-8).
  virtual std::string Name() const = 0;
  // Where it comes from, for people: the plug-in's file, the program.
  virtual std::string Source() const = 0;
  // One line for match headers: "Kite.rvs: ..., Rvs interface version 1".
  virtual std::string Description() const { return Source(); }
  // Its version for GUIs ("1.1.0 (Rvs 103)"); empty when it has none to tell.
  virtual std::string Version() const { return ""; }
  // False for a player that can only play games from the starting position.
  virtual bool TakesSetUpBoards() const { return true; }
  // A move for the side to move of `game.current`, which has a legal move:
  // the referee passes for a side that has none.
  virtual MoveAnswer Move(const GameSoFar& game) = 0;
  // How its answers tell its value of a position; none unless overridden.
  virtual ValueReport Values() const { return {}; }
  // Its own values of every legal move of `game.current`, which has one
  // (host/analysis/move_values.h reads them); not given unless overridden.
  virtual MoveAnswers EachMove(const GameSoFar& /*game*/) { return {}; }
  // The game has ended with `game.current`; players with their own board
  // may want to hear it.
  virtual void GameOver(const GameSoFar& /*game*/) {}
};

}  // namespace host
