#pragma once
// A person plays an engine (any player) in the terminal.
#include <istream>
#include <ostream>

#include "game/game_board.h"
#include "host/player/player.h"

namespace host {

// Plays one game from `start`, the person taking `human`.  Moves are read a line at a
// time.  When `interactive` a mistyped or illegal move is explained and asked
// for again; otherwise (moves from a file or a pipe) it ends the game with
// an error.  Returns the exit status: 0 when the game ended or the person
// resigned with "q", 1 when the input was wrong or ran out.
int RunPlay(Player& computer, game::Colour human, const game::Position& start, std::istream& in,
            std::ostream& out, bool interactive);

}  // namespace host
