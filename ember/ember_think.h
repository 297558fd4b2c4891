#pragma once
#include <cstdint>

// Ember's texts (Shift-JIS).
extern const char kEmberName[];
extern const char kEmberAboutCaption[];
extern const char kEmberAboutText[];
// The remark after a search that ran out of memory.
extern const char kEmberOutOfMemoryRemark[];
// The remark when the host passes no board or no out-parameter.
extern const char kEmberNoBoardRemark[];

constexpr int kEmberRemarkSize = 80;

// Search depth: 3 below 54 discs of the two colours, else 10 (to the end);
// never 10 while more than ten cells are empty.
constexpr int kEmberEndgameDiscs = 54;
constexpr int kEmberMidgameDepth = 3;
constexpr int kEmberEndgameDepth = 10;

// The depth EmberThink searches `board` to, with EmberOwnColour and
// EmberOpponentColour set for the call.
int EmberSearchDepth(const uint8_t* board);

// Ember's whole answer to zug_think: sets the colours, searches, writes the
// move (always both coordinates, (-1, -1) for none) and returns the remark
// buffer, "STATE(<score>)".  If a node cannot be allocated the answer is the
// best move found so far, else the first legal square, else (-1, -1), and the
// remark says the memory ran out.  A NULL board or out-parameter is answered
// with (-1, -1) where it can be written and the no-board remark.
const char* EmberThink(const uint8_t* board, int32_t opponent_colour, int32_t own_colour,
                       int32_t* move_x, int32_t* move_y);
