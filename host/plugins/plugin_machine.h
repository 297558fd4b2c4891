#pragma once
// Which worker program can load a plug-in.  A process loads DLLs of its own
// machine only, so the 64-bit Windows host loads a 32-bit (i686) DLL in the
// i686 worker, reversi-worker-i686.exe beside it.
#include <string>

#include "host/system/pe_machine.h"

namespace host {

// Whether the plug-in needs the i686 worker: a 32-bit DLL under a 64-bit
// Windows host.  Never elsewhere.
bool NeedsI686Worker(const std::string& plugin_path);

}  // namespace host
