/*
 * Plugin entry points that keep no state here and leave the thinking to KiteThink.
 */
#include "kite/kite_think.h"
#include "rvs/rvs_interface.h"

PLUGIN_EXPORT const char* PLUGIN_CALL RvsThink(int32_t /*reserved*/, const char* position_string) {
  // Hands on KiteThink's pointer without copying the text.
  return KiteThink(position_string);
}

PLUGIN_EXPORT const char* PLUGIN_CALL RvsInfo() { return kKiteName; }

PLUGIN_EXPORT int32_t PLUGIN_CALL RvsClientOpeningBook() { return 1; }
