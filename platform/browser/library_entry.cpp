// Calls the plug-in's DllMain in the browser as the Windows loader does on
// load, with the module's handle (browser_module.h).  A module is never
// unloaded: its worker ends with it.
#include "platform/browser/browser_module.h"
#include "platform/windows_api.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);

namespace {

__attribute__((constructor)) void AttachLibrary() {
  DllMain(platform::BrowserModuleHandle(), DLL_PROCESS_ATTACH, nullptr);
}

}  // namespace
