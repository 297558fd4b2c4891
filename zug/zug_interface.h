#pragma once
// The zug plug-in interface shared by Bramble and Ember: the exports, the
// ZugBoard, the colour codes and the move coordinates.  Declarations only;
// each engine implements the exports on a board of its own.
#include <cstdint>

#include "platform/plugin_export.h"
#include "platform/windows_api.h"

constexpr int kZugInterfaceVersion = 101;

// The position: 64 bytes, byte 8*x + y for column x (a..h = 0..7) and row y
// (1..8 = 0..7).  0 is an empty square, any other value a disc of that code.
constexpr int kZugBoardSize = 64;
typedef uint8_t ZugBoard[kZugBoardSize];

constexpr int ZugCellIndex(int x, int y) { return 8 * x + y; }

// The host numbers its two players 1 and 2.
constexpr int kZugColour1 = 1;
constexpr int kZugColour2 = 2;

// (-1, -1) in the out-parameters stands for no move.
constexpr int32_t kZugNoMove = -1;

// The exports, in the standard calling convention for exported functions.
// zug_setup, zug_init and zug_finish are optional.
PLUGIN_EXPORT int32_t PLUGIN_CALL zug_version();
PLUGIN_EXPORT const char* PLUGIN_CALL zug_name();
PLUGIN_EXPORT int32_t PLUGIN_CALL zug_about(HWND window);
PLUGIN_EXPORT const char* PLUGIN_CALL zug_think(int32_t reserved, const uint8_t* board,
                                                int32_t opponent_colour, int32_t own_colour,
                                                int32_t* move_x, int32_t* move_y);
PLUGIN_EXPORT int32_t PLUGIN_CALL zug_setup(HWND window);
PLUGIN_EXPORT int32_t PLUGIN_CALL zug_init(int32_t unused);
PLUGIN_EXPORT void PLUGIN_CALL zug_finish(int32_t unused);

// Pointer types for hosts that look the exports up by name.
typedef int32_t(PLUGIN_CALL* ZugVersionFunction)();
typedef const char*(PLUGIN_CALL* ZugNameFunction)();
typedef int32_t(PLUGIN_CALL* ZugAboutFunction)(HWND);
typedef const char*(PLUGIN_CALL* ZugThinkFunction)(int32_t, const uint8_t*, int32_t, int32_t,
                                                   int32_t*, int32_t*);
typedef int32_t(PLUGIN_CALL* ZugSetupFunction)(HWND);
typedef int32_t(PLUGIN_CALL* ZugInitFunction)(int32_t);
typedef void(PLUGIN_CALL* ZugFinishFunction)(int32_t);
