#pragma once
// Positions and games in the forms Othello players write them:
//   a transcript of moves from the start, "f5d6c3d3c4" (either case, spaces
//     allowed, passes inferred);
//   a board of 64 characters a1, b1, ..., h8 and the side to move, as in
//     problem files: "-" or "." empty, "X" or "*" black, "O" white, then
//     "X"/"*" or "O" for the side ("---...--- X");
//   an Rvs PositionString: side ("*" black, "0" white), "|", 64 squares.
#include <optional>
#include <string>
#include <vector>

#include "game/game_board.h"
#include "host/player/player.h"

namespace host {

// A sequence of moves and the positions it joins.
struct Line {
  game::Position start;
  std::vector<int> moves;  // squares, kPass where a side had to pass
  game::Position final;
};

// Plays a transcript from `start`, inserting a pass wherever the side to move
// cannot move.  nullopt and a one-line `error` for a malformed or illegal move.
std::optional<Line> ParseTranscript(const std::string& text, std::string* error,
                                    const game::Position& start = game::StartPosition());

// The moves of `moves` without the passes, "f5d6c3".
std::string FormatTranscript(const std::vector<int>& moves);

// Any of the three forms.
std::optional<game::Position> ParsePosition(const std::string& text, std::string* error);

// The problem-file form, "--...-- X".
std::string FormatBoard(const game::Position& position);

const char* ColourName(game::Colour colour);  // "black", "white"

}  // namespace host
