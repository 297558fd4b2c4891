#include "platform/plugin_export.h"
#include "rvs_protocol.h"

PLUGIN_EXPORT int PLUGIN_CALL RvsVersion() { return kRvsInterfaceVersion; }
