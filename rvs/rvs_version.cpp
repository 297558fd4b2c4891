/*
 * Exports the header's constant, so the reported version follows the interface.
 */
#include "rvs/rvs_interface.h"

PLUGIN_EXPORT int32_t PLUGIN_CALL RvsVersion() { return kRvsInterfaceVersion; }
