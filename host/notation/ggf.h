#pragma once
// Game records in GGF, the format Othello servers and tools exchange:
//   (;GM[Othello]PC[..]DT[..]PB[..]PW[..]RE[..]TY[8]BO[8 <64 squares> *]B[f5]W[d6]...;)
// BO lists a1..h8 ("-" empty, "*" black, "O" white) and the side to move; a
// pass is PA; RE is black's disc margin, ":t" for a loss on time and ":r"
// for any other forfeit.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/game_board.h"
#include "host/player/game_record.h"

namespace host {

// A whole game; TI when the game had a clock (a per-move limit is written as
// no main time and the limit as the increment, "00:00/00:05/00:00"), every
// move the players chose with its time ("B[f5//1.25]"), passes as "PA"; RE
// once the game is over (or forfeited), none while it is still being played.
std::string FormatGgf(const GameRecord& record);

// One move property, "B[f5//1.25]", "W[PA]"; opening moves without a time.
std::string FormatGgfMove(const MoveRecord& move);

// A game so far, for engines that read GGF (NBoard's "set game"): only the
// board and the moves.
std::string FormatGgfGame(const game::Position& start, const std::vector<int>& moves);

// The clock property's value for a per-move limit.
std::string GgfClock(double seconds);

// A move property's value as other tools write it: the move ("f5", "F5",
// "PA", "pass", "--"), then "/EVAL/SECONDS", either of which may be empty.
struct GgfMoveField {
  int square = kPass;
  std::optional<double> eval;
  std::optional<double> seconds;
};
std::optional<GgfMoveField> ParseGgfMoveField(const std::string& value);

// GM names the game; NBoard writes "Othello", some engines "othello".
bool IsOthelloGame(const std::string& gm);

struct GgfGame {
  std::map<std::string, std::string> properties;  // the first value of each, unescaped
  game::Position start;
  std::vector<int> moves;            // kPass for PA
  std::vector<game::Colour> movers;  // B or W, one per move
};

// Reads one record.  nullopt and an error when it is not GGF Othello.
std::optional<GgfGame> ParseGgf(const std::string& text, std::string* error);

// Plays the moves from the start position, checking each (a pass only where
// the side cannot move).  nullopt and an error at the first illegal move.
std::optional<game::Position> ReplayGgf(const GgfGame& game, std::string* error);

}  // namespace host
