#pragma once
// Options that hold for every command, taken out of the arguments before the
// command reads them (each also as --option=VALUE):
//   --plugins DIR          once per folder to search for plug-ins before the usual ones
//   --sandbox on|off       the plug-in workers' sandbox (default on)
//   --memory-limit SIZE    a plug-in worker's address space (default 2G; none)
#include <string>
#include <vector>

#include "host/process/sandbox.h"

namespace host {

struct GlobalOptions {
  std::vector<std::string> plugin_folders;
  SandboxPolicy sandbox;
  std::vector<std::string> rest;  // the arguments without the global options
  std::string error;              // for wrong usage, e.g. a --plugins without a folder
};

GlobalOptions SplitGlobalOptions(const std::vector<std::string>& args);

}  // namespace host
