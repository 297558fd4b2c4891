#pragma once
// The keeper of an engine program on POSIX: reversi-worker engine, started
// by ChildProcess in the engine's stead.  It leads the engine's process
// group, starts the program in it (in its sandbox when asked), and passes its
// end on as its own (the same exit status or signal).  The keeper is what
// makes the group die with the host: when the host ends, even killed, the
// kernel tells the keeper (the parent-death signal), and it kills the whole
// group, the engine's own helpers with it.
//
//   reversi-worker engine [--sandbox=on] [--memory-limit=BYTES|none]
//                         [--temp=DIR] -- PROGRAM [ARGUMENTS]
//
// Its standard streams and the exec report (descriptor 3) are the engine's.
#include <string>
#include <vector>

namespace host {

// The keeper's arguments before the program's (after the role).
std::vector<std::string> EngineKeeperArguments(bool sandboxed, const std::string& memory_limit,
                                               const std::string& temp);

// Runs the keeper with the arguments after "engine"; never returns.
[[noreturn]] void RunEngineKeeper(const std::vector<std::string>& args);

}  // namespace host
