#include "host/input/printable.h"

#include <cstdio>

namespace host {

std::string Printable(const std::string& text, std::size_t max_length) {
  std::string out;
  const std::size_t shown = text.size() <= max_length ? text.size() : max_length;
  for (std::size_t i = 0; i < shown; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x20 && byte < 0x7f) {
      out += static_cast<char>(byte);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      out += escaped;
    }
  }
  if (shown < text.size()) out += "...(" + std::to_string(text.size()) + " bytes)";
  return out;
}

}  // namespace host
