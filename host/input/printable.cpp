/*
 * Turns arbitrary bytes into printable ASCII. Printable works byte by byte and shortens long
 * input; AsciiText keeps whole characters together, using DecodeUtf8 to find them, and shortens
 * nothing.
 */
#include "host/input/printable.h"

#include <cstdio>

namespace host {

std::string Printable(const std::string& text, std::size_t max_length) {
  std::string out;
  // The limit counts bytes of the input: an escaped byte takes four characters of output but
  // counts as one.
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

namespace host {

std::size_t DecodeUtf8(const std::string& text, std::size_t i, char32_t* code) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  char32_t value = 0;
  char32_t least = 0;
  // 0xc0 and 0xc1 could start only overlong forms, and leads above 0xf4 only values beyond
  // 0x10ffff. Example: e3 81 82 starts with 3, then gives 0xc1, then 0x3042.
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2, value = lead & 0x1f, least = 0x80;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3, value = lead & 0x0f, least = 0x800;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4, value = lead & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  // Tested before the following bytes are read, so a sequence cut off by the end of the text is
  // refused.
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(k) & 0xc0) != 0x80) return 0;
    value = (value << 6) | (byte(k) & 0x3f);
  }
  if (value < least || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff)) return 0;
  *code = value;
  return length;
}

std::string AsciiText(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    char escaped[16];
    // Doubled so that a backslash in the text cannot be mistaken for the start of an escape.
    if (byte == '\\') {
      out += "\\\\";
      ++i;
      continue;
    }
    if (byte >= 0x20 && byte < 0x7f) {
      out += static_cast<char>(byte);
      ++i;
      continue;
    }
    char32_t code = 0;
    const std::size_t length = byte < 0x80 ? 1 : DecodeUtf8(text, i, &code);
    if (byte < 0x80) code = byte;
    if (length == 0) {
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      // Steps over one byte only, so a valid character right after a bad byte is still decoded.
      ++i;
    } else {
      std::snprintf(escaped, sizeof escaped, code > 0xffff ? "\\U%08X" : "\\u%04X",
                    static_cast<unsigned>(code));
      i += length;
    }
    out += escaped;
  }
  return out;
}

}  // namespace host
