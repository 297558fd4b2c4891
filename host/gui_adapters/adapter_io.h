#pragma once
// What the NBoard and GTP adapters share: reading the GUI's lines with a
// bound and writing answers that reach the GUI at once.
#include <iosfwd>
#include <string>

namespace host {

struct GuiLine {
  enum class Kind { kLine, kTooLong, kEnd } kind = Kind::kEnd;
  std::string text;
};

// The next line from the GUI.  An over-long line is skipped whole and
// reported as kTooLong, so the adapter can answer it with an error and go on.
GuiLine ReadGuiLine(std::istream& in);

// Writes `text` and flushes.  False when the GUI is gone (the stream failed).
bool SendToGui(std::ostream& out, const std::string& text);

}  // namespace host
