#pragma once
// `reversi nboard PLUGIN`: an engine for the NBoard GUI (protocol version 2).
//
// Requests are answered one at a time, in the order they arrive, so every
// line about a request is out before the `pong` of a later `ping`.  A search
// is not interrupted by `ping`: the GUI drops the stale answer itself.
#include <iosfwd>

#include "host/protocols/engine_slot.h"

namespace host {

// Speaks NBoard on `in` and `out` until `quit` or the end of input.
// Returns the exit status (0).
int RunNboard(EngineSlot& engine, std::istream& in, std::ostream& out);

// The engine's name as NBoard reads it: one token, spaces and control
// characters replaced by "_".
std::string NboardName(const std::string& name);

}  // namespace host
