#pragma once
// What the NBoard and GTP adapters share: reading the GUI's lines with a
// bound and writing answers that reach the GUI at once.
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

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

// Splits at runs of spaces and tabs.
std::vector<std::string> Words(const std::string& line);

// A whole decimal number, "12" or "-3"; nullopt for anything else.
std::optional<long> WholeNumber(const std::string& text);

// A finite decimal number, "2.449", "-1", "0."; nullopt for anything else.
std::optional<double> DecimalNumber(const std::string& text);

}  // namespace host
