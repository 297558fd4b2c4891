// Calls the plug-in's DllMain on Linux as the Windows loader does: process
// attach when the library is loaded, with the library's base address as its
// module handle, and process detach when it is unloaded.  Linked into each
// plug-in that has an entry point (add_reversi_plugin's ENTRY_POINT).
#include <dlfcn.h>

#include "platform/windows_api.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);

namespace {

HINSTANCE ThisLibrary() {
  Dl_info info;
  if (dladdr(reinterpret_cast<void*>(&ThisLibrary), &info) == 0) return nullptr;
  return info.dli_fbase;
}

__attribute__((constructor)) void AttachLibrary() {
  DllMain(ThisLibrary(), DLL_PROCESS_ATTACH, nullptr);
}

__attribute__((destructor)) void DetachLibrary() {
  DllMain(ThisLibrary(), DLL_PROCESS_DETACH, nullptr);
}

}  // namespace
