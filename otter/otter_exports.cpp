/*
 * Exposes the engine through the plugin interface; the integer argument is ignored.
 */
#include "otter/otter_engine.h"
#include "rvs/rvs_interface.h"

PLUGIN_EXPORT const char* PLUGIN_CALL RvsThink(int32_t /*reserved*/, const char* position_string) {
  return OtterThink(position_string);
}

PLUGIN_EXPORT const char* PLUGIN_CALL RvsInfo() { return kOtterName; }
