#pragma once
// What the program was started with, in UTF-8.
#include <optional>
#include <string>
#include <vector>

namespace host {

// The program's arguments after its name.  POSIX: argv as it is.  Windows:
// the wide command line (GetCommandLineW) read by the system's rules
// (CommandLineToArgvW) and turned into UTF-8, whatever the ANSI code page;
// argv is not used there.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// The value of the environment variable `name`, in UTF-8; none when unset.
std::optional<std::string> EnvironmentValue(const char* name);

}  // namespace host
