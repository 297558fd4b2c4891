/*
 * Sorts arguments in one pass: plug-in folders in the order given, everything else untouched into
 * the rest. The first missing or empty folder ends the pass with an error.
 */
#include "host/cli/global_options.h"

namespace host {

GlobalOptions SplitGlobalOptions(const std::vector<std::string>& args) {
  GlobalOptions options;
  const std::string kOption = "--plugins";
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string folder;
    if (arg == kOption) {
      if (i + 1 == args.size()) {
        options.error = "option --plugins needs a folder";
        return options;
      }
      // Steps past the value too, so the folder does not also land in the rest.
      folder = args[++i];
    } else if (arg.rfind(kOption + "=", 0) == 0) {
      folder = arg.substr(kOption.size() + 1);
    } else {
      options.rest.push_back(arg);
      continue;
    }
    if (folder.empty()) {
      options.error = "option --plugins needs a folder";
      return options;
    }
    options.plugin_folders.push_back(folder);
  }
  return options;
}

}  // namespace host
