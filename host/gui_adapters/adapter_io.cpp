/*
 * Maps each result of a bounded line read to a kind the adapters can act on, and sends replies
 * with a flush.
 */
#include "host/gui_adapters/adapter_io.h"

#include <istream>
#include <ostream>

#include "host/input/bounded_line.h"

namespace host {

GuiLine ReadGuiLine(std::istream& in) {
  GuiLine line;
  switch (ReadBoundedLine(in, &line.text)) {
    case LineRead::kLine:
      line.kind = GuiLine::Kind::kLine;
      break;
    case LineRead::kTooLong:
      // Dropping the remainder makes the next read start at a fresh line.
      SkipRestOfLine(in);
      line.kind = GuiLine::Kind::kTooLong;
      break;
    case LineRead::kEnd:
      line.kind = GuiLine::Kind::kEnd;
      break;
  }
  return line;
}

bool SendToGui(std::ostream& out, const std::string& text) {
  out << text;
  out.flush();
  return static_cast<bool>(out);
}

}  // namespace host
