#pragma once
#include <cstdint>

#include "rvs_board.h"

// The frame's side of the Rvs text protocol (formats in rvs_interface.h):
// reading the PositionString ("*" is colour 1, "0" colour -1; characters
// after the 66th are ignored) and writing the MoveReply.

constexpr int kPositionStringLength = 66;
constexpr int kReplyBufferSize = 260;

// Reads a PositionString.  Returns 1 and fills side and board when it is
// valid; returns 0 and touches neither when it is not (a NULL string is not).
int ParsePositionString(const char* text, int8_t* side, RvsBoard* board);

// Writes the MoveReply into the library's reply buffer and returns it.  The
// score is clamped to -9999..9999.  The text stays valid until the next call.
const char* FormatMoveReply(int column, int row, const char* remark, float score);

// Replies that are not moves.  A move reply starts with a column letter A..H;
// these start with "@" (column 0) and "?" (column -1) instead.
//   rejected PositionString (or NULL):  "@0||0.000000"
//   the side to move has no legal move: "?0|<remark>|<score>"
const char* FormatRejectedReply();
