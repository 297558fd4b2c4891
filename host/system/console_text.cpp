#include "host/system/console_text.h"

namespace host {

size_t WholeUtf8Prefix(std::string_view bytes) {
  // The lead byte of the last character is at most three bytes back.
  for (size_t back = 1; back <= 4 && back <= bytes.size(); ++back) {
    const unsigned char c = static_cast<unsigned char>(bytes[bytes.size() - back]);
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte
    const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return length > back && c < 0xF8 ? bytes.size() - back : bytes.size();
  }
  return bytes.size();
}

std::string ConsoleLineEnds(std::string text) {
  size_t out = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    text[out++] = text[i];
  }
  text.resize(out);
  return text;
}

}  // namespace host
