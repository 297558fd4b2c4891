#include "otter/otter_engine.h"
#include "platform/plugin_export.h"

PLUGIN_EXPORT const char* PLUGIN_CALL RvsThink(int /*unused*/, const char* position_string) {
  return OtterThink(position_string);
}

PLUGIN_EXPORT const char* PLUGIN_CALL RvsInfo() { return kOtterName; }
