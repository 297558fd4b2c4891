#pragma once
#include <string>

namespace host {

// `text` padded with spaces to `width`, on the left (`right`: right-aligned)
// or on the right; text as wide or wider is left as it is.
inline std::string Padded(const std::string& text, size_t width, bool right) {
  if (text.size() >= width) return text;
  const std::string pad(width - text.size(), ' ');
  return right ? pad + text : text + pad;
}

}  // namespace host
