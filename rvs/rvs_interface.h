#pragma once
// The Rvs plug-in interface shared by Kite and Otter: the exports, their
// pointer types and the interface version.  Declarations only; the frame
// (rvs_protocol.h) reads the PositionString and writes the MoveReply, and
// each engine implements RvsThink and RvsInfo.
//
// PositionString: character 0 is the side to move ("*" or "0"), character 1
// is "|", characters 2..65 the squares A1..H8 row by row ("*", "0", anything
// else empty).
// MoveReply: "%c%d|%s|%f" of column + 64, row, remark, score.
#include <cstdint>

#include "platform/plugin_export.h"

constexpr int32_t kRvsInterfaceVersion = 103;

// The exports, in the standard calling convention for exported functions.
// RvsThink's first argument is reserved (the engines do not read it); its
// answer stays valid until the next call.  RvsClientOpeningBook is optional.
PLUGIN_EXPORT const char* PLUGIN_CALL RvsThink(int32_t reserved, const char* position_string);
PLUGIN_EXPORT const char* PLUGIN_CALL RvsInfo();
PLUGIN_EXPORT int32_t PLUGIN_CALL RvsVersion();
PLUGIN_EXPORT int32_t PLUGIN_CALL RvsClientOpeningBook();

// Pointer types for hosts that look the exports up by name.
typedef const char*(PLUGIN_CALL* RvsThinkFunction)(int32_t, const char*);
typedef const char*(PLUGIN_CALL* RvsInfoFunction)();
typedef int32_t(PLUGIN_CALL* RvsVersionFunction)();
typedef int32_t(PLUGIN_CALL* RvsClientOpeningBookFunction)();
