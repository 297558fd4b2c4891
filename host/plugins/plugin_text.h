#pragma once
#include <string>

namespace host {

// A text from a plug-in (Shift-JIS bytes) as UTF-8 that is safe to print:
// control characters, which could move the cursor or change the terminal's
// state, become U+FFFD.
std::string PluginText(const std::string& cp932);

}  // namespace host
