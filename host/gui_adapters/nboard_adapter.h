#pragma once
// `reversi nboard PLUGIN`: an engine for the NBoard GUI (protocol version 2).
//
// Every line it writes is printable ASCII: NBoard's reader stops at any
// character beyond Latin-1.  `hint N` values every legal move with the
// engine (host/analysis/) and sends the best N.
//
// Requests are answered one at a time, in the order they arrive, so every
// line about a request is out before the `pong` of a later `ping`.  A search
// is not interrupted by `ping`: the GUI drops the stale answer itself.
#include <iosfwd>

#include "host/gui_adapters/engine_slot.h"

namespace host {

// Speaks NBoard on `in` and `out` until `quit` or the end of input.
// Returns the exit status (0).
int RunNboard(EngineSlot& engine, std::istream& in, std::ostream& out);

// The engine's name as NBoard reads it, from where it comes from
// (Player::Source): a plug-in's file stem ("Kite"), an external program's
// label ("my-engine").  One token of printable ASCII, as NBoard reads no
// character beyond Latin-1: every run of other bytes becomes one "_".
std::string NboardName(const std::string& source);

}  // namespace host
