// The exports behind Bramble's dialogs.
#include "bramble/bramble_dialogs.h"
#include "zug/zug_interface.h"

// Passes the host's window through unchanged and returns BrambleSetup's result as its own.
PLUGIN_EXPORT int32_t PLUGIN_CALL zug_setup(HWND window) { return BrambleSetup(window); }

PLUGIN_EXPORT int32_t PLUGIN_CALL zug_about(HWND window) { return BrambleAbout(window); }
