// The module that holds an address: the shared object's base address, which
// is also the module handle the plug-in's DllMain gets (library_entry.cpp).
#include <dlfcn.h>

#include "platform/linux/running_dialog.h"

namespace platform {

HINSTANCE ModuleOfAddress(const void* address) {
  Dl_info info;
  if (dladdr(address, &info) == 0) return nullptr;
  return info.dli_fbase;
}

}  // namespace platform
