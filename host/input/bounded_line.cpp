/*
 * Reads lines straight from the stream buffer, so the length can be checked before each character
 * is stored, and sets the stream's state bits itself because the buffer does not.
 */
#include "host/input/bounded_line.h"

namespace host {

namespace {
constexpr int kEof = std::char_traits<char>::eof();
}

LineRead ReadBoundedLine(std::istream& in, std::string* line, std::size_t max_length) {
  line->clear();
  std::streambuf* buffer = in.rdbuf();
  if (!buffer || !in.good()) {
    in.setstate(std::ios::failbit);
    return LineRead::kEnd;
  }
  bool any = false;
  bool newline = false;
  for (;;) {
    const int c = buffer->sbumpc();
    if (c == kEof) {
      // A last line without "\n" sets eofbit alone, so the caller still gets it; the next call
      // finds the stream no longer good and returns kEnd.
      in.setstate(any ? std::ios::eofbit : std::ios::eofbit | std::ios::failbit);
      if (!any) return LineRead::kEnd;
      break;
    }
    any = true;
    if (c == '\n') {
      newline = true;
      break;
    }
    // One character over the bound is allowed for a "\r" before the "\n".
    if (line->size() > max_length) {
      line->clear();
      line->shrink_to_fit();
      buffer->sungetc();
      return LineRead::kTooLong;
    }
    line->push_back(static_cast<char>(c));
  }
  if (!line->empty() && line->back() == '\r') line->pop_back();
  // With a bound of 3, "abc\r\n" holds 4 characters until the "\r" goes and then fits, while
  // "abcd\n" still has 4 and is refused.
  if (line->size() > max_length) {
    line->clear();
    if (newline) buffer->sungetc();  // the caller's SkipRestOfLine ends this line
    return LineRead::kTooLong;
  }
  return LineRead::kLine;
}

void SkipRestOfLine(std::istream& in) {
  std::streambuf* buffer = in.rdbuf();
  if (!buffer) return;
  for (;;) {
    const int c = buffer->sbumpc();
    if (c == kEof) {
      in.setstate(std::ios::eofbit);
      return;
    }
    if (c == '\n') return;
  }
}

}  // namespace host
