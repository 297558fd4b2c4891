#pragma once
// Which worker program can load a plug-in.  A process loads DLLs of its own
// machine only, so the 64-bit Windows host loads a 32-bit (i686) DLL in the
// i686 worker, reversi-worker-i686.exe beside it.
#include <cstdint>
#include <optional>
#include <string>

namespace host {

// The machine field of a PE file's header (0x014C i386, 0x8664 x86-64);
// none for a file that is not PE or cannot be read.
std::optional<uint16_t> PeMachine(const std::string& path);

// Whether the plug-in needs the i686 worker: a 32-bit DLL under a 64-bit
// Windows host.  Never elsewhere.
bool NeedsI686Worker(const std::string& plugin_path);

}  // namespace host
