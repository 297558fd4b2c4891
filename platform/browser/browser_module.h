#pragma once
// In the browser each engine is a WebAssembly module of its own, one library:
// its module handle is one fixed value.
#include "platform/windows_api.h"

namespace platform {

inline HINSTANCE BrowserModuleHandle() {
  static char module_tag;
  return &module_tag;
}

}  // namespace platform
