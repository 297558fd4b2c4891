#pragma once
// What `reversi help` tells: an overview of the commands, and for each one
// its synopsis, options and an example.  The options listed here are the
// ones the command's parser accepts, so the help cannot drift from it.
// Every text ends with a line end.
#include <string>
#include <vector>

namespace host {

struct OptionHelp {
  std::string name;   // "games" for --games
  std::string value;  // "N"; empty for a flag without a value
  std::string text;   // what it does, one or more lines without line ends
};

struct CommandHelp {
  std::string name;
  std::string summary;   // one line, no line end
  std::string synopsis;  // "reversi think PLUGIN POSITION ...", no line end
  std::vector<OptionHelp> options;
  std::string example;             // one command line
  std::vector<std::string> terms;  // PLUGIN, POSITION ... as the command uses them
};

// Every command, in the order the overview lists them.
const std::vector<CommandHelp>& CommandHelps();
// nullptr for a name that is no command.
const CommandHelp* FindCommandHelp(const std::string& name);
// The options of `command` that take a value, as its parser accepts them.
std::vector<std::string> ValueOptions(const std::string& command);
// Its options without a value (--resume).
std::vector<std::string> FlagOptions(const std::string& command);

std::string UsageOverview();
std::string CommandUsage(const CommandHelp& command);

}  // namespace host
