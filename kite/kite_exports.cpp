#include "kite/kite_think.h"
#include "platform/plugin_export.h"

PLUGIN_EXPORT const char* PLUGIN_CALL RvsThink(int /*unused*/, const char* position_string) {
  return KiteThink(position_string);
}

PLUGIN_EXPORT const char* PLUGIN_CALL RvsInfo() { return kKiteName; }

PLUGIN_EXPORT int PLUGIN_CALL RvsClientOpeningBook() { return 1; }
