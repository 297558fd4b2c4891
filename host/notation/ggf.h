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
#include "host/match/referee.h"

namespace host {

std::string FormatGgf(const GameRecord& record);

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
