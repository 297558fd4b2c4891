#pragma once
// Options that hold for every command, taken out of the arguments before the
// command reads them: --plugins DIR (or --plugins=DIR), once per folder to
// search for plug-ins before the usual ones.
#include <string>
#include <vector>

namespace host {

struct GlobalOptions {
  std::vector<std::string> plugin_folders;
  std::vector<std::string> rest;  // the arguments without the global options
  std::string error;              // for wrong usage, e.g. a --plugins without a folder
};

GlobalOptions SplitGlobalOptions(const std::vector<std::string>& args);

}  // namespace host
