/*
 * Separates the options that hold for every command from the rest of the words, wherever they
 * stand on the line. SplitGlobalOptions offers each word to OptionValue under one option name
 * after another, and a word that none of them takes goes to `rest` in its original order. The
 * first wrong value stops the scan with `error` set.
 */
#include "host/cli/global_options.h"

namespace host {

namespace {

// The value of option `name` at args[*i] ("--name VALUE" or "--name=VALUE"),
// moving *i past it; nullopt when args[*i] is another argument.  `missing`
// when the value is not there.
std::optional<std::string> OptionValue(const std::vector<std::string>& args, size_t* i,
                                       const std::string& name, bool* missing) {
  const std::string& arg = args[*i];
  if (arg == name) {
    if (*i + 1 == args.size()) {
      *missing = true;
      return std::string();
    }
    return args[++*i];
  }
  if (arg.rfind(name + "=", 0) == 0) return arg.substr(name.size() + 1);
  return std::nullopt;
}

}  // namespace

GlobalOptions SplitGlobalOptions(const std::vector<std::string>& args) {
  GlobalOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    bool missing = false;
    if (const auto folder = OptionValue(args, &i, "--plugins", &missing)) {
      // Covers a missing value as well as "--plugins=", since OptionValue returns an empty string
      // for both.
      if (folder->empty()) {
        options.error = "option --plugins needs a folder";
        return options;
      }
      options.plugin_folders.push_back(*folder);
    } else if (const auto sandbox = OptionValue(args, &i, "--sandbox", &missing)) {
      // A missing value arrives as an empty string and is refused here too, so `missing` needs no
      // check of its own.
      if (*sandbox != "on" && *sandbox != "off") {
        options.error = "option --sandbox is on or off";
        return options;
      }
      options.sandbox.on = *sandbox == "on";
    } else if (const auto limit = OptionValue(args, &i, "--memory-limit", &missing)) {
      if (missing) {
        options.error = "option --memory-limit needs a size (2G, 512M) or none";
        return options;
      }
      if (!ParseMemoryLimit(*limit, &options.sandbox.memory_limit, &options.error)) return options;
    } else {
      options.rest.push_back(args[i]);
    }
  }
  return options;
}

}  // namespace host
