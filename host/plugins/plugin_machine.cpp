/*
 * Reads the file's machine type in 64-bit Windows builds; elsewhere the path is ignored.
 */
#include "host/plugins/plugin_machine.h"

namespace host {

bool NeedsI686Worker(const std::string& plugin_path) {
#if defined(_WIN64)
  return PeMachine(plugin_path) == kMachineI386;
#else
  (void)plugin_path;
  (void)kMachineI386;
  return false;
#endif
}

}  // namespace host
