/*
 * Line input, flushed output and strict number parsing for the protocol adapters. Each function is
 * stateless. ReadGuiLine yields a line, Words splits it, and the number functions accept a word
 * only when all of it parses.
 */
#include "host/protocols/adapter_io.h"

#include <charconv>
#include <cmath>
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
      // Without this the tail of the long line would be read as the next command.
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

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  for (char c : line) {
    if (c == ' ' || c == '\t') {
      if (!word.empty()) words.push_back(std::move(word));
      // A moved-from string has an unspecified value, so it is cleared before it is reused.
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

std::optional<long> WholeNumber(const std::string& text) {
  long value = 0;
  const char* begin = text.data();
  const char* end = begin + text.size();
  // from_chars accepts a leading minus but no plus.
  if (begin != end && *begin == '+') ++begin;
  const auto [stop, error] = std::from_chars(begin, end, value);
  if (begin == end || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

std::optional<double> DecimalNumber(const std::string& text) {
  double value = 0;
  const char* begin = text.data();
  const char* end = begin + text.size();
  if (begin != end && *begin == '+') ++begin;
  const auto [stop, error] = std::from_chars(begin, end, value, std::chars_format::fixed);
  // "12x" stops early and "1e5" stops at the e under the fixed format, so both are refused;
  // from_chars reads "inf" and "nan", which isfinite refuses.
  if (begin == end || error != std::errc() || stop != end || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

}  // namespace host
