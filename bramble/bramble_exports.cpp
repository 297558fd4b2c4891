// The zug exports of Bramble.  zug_about and zug_setup are with the dialogs
// (bramble_ui_exports.cpp).
#include <ctime>

#include "bramble/bramble_registry.h"
#include "bramble/bramble_think.h"
#include "rng/draw_random.h"
#include "zug/zug_interface.h"

namespace {
const char kBrambleName[] = "Bramble";
}

PLUGIN_EXPORT int32_t PLUGIN_CALL zug_version() { return kZugInterfaceVersion; }

PLUGIN_EXPORT const char* PLUGIN_CALL zug_name() { return kBrambleName; }

PLUGIN_EXPORT const char* PLUGIN_CALL zug_think(int32_t reserved, const uint8_t* board,
                                                int32_t opponent_colour, int32_t own_colour,
                                                int32_t* move_x, int32_t* move_y) {
  // The text may sit in a buffer that the next call overwrites, so a caller keeping it must copy
  // it.
  return BrambleThink(reserved, board, opponent_colour, own_colour, move_x, move_y);
}

PLUGIN_EXPORT int32_t PLUGIN_CALL zug_init(int32_t /*unused*/) {
  // Equal midgame scores are settled by random draws, so the clock seed lets repeated games
  // differ.
  SeedRandom(static_cast<uint32_t>(std::time(nullptr)));
  // A failed load is ignored: the settings keep their current values and the call still returns 1.
  LoadSettings();
  return 1;
}

PLUGIN_EXPORT void PLUGIN_CALL zug_finish(int32_t /*unused*/) {}
