#pragma once
// `reversi gtp PLUGIN`: an engine for GTP (version 2) Othello GUIs such as
// Quarry.  a1 is the top-left square and rows count downward; the colour
// that is not to move may play when the side to move must pass (Quarry
// never sends passes).
#include <iosfwd>
#include <string>
#include <vector>

#include "host/gui_adapters/engine_slot.h"

namespace host {

// Speaks GTP on `in` and `out` until `quit` or the end of input.  Returns
// the exit status (0).
int RunGtp(EngineSlot& engine, std::istream& in, std::ostream& out);

// The commands answered, in the order `list_commands` gives them.
const std::vector<std::string>& GtpCommands();

}  // namespace host
