/*
 * Maps every address to the browser module's one fixed handle.
 */
#include "platform/browser/browser_module.h"
#include "platform/linux/running_dialog.h"

namespace platform {

// Never null, so AddDialogTemplates can fail only on a full table.
HINSTANCE ModuleOfAddress(const void*) { return BrowserModuleHandle(); }

}  // namespace platform
