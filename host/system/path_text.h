#pragma once
// Paths are UTF-8 text everywhere in the host.  std::filesystem::path made
// from a narrow string, or turned back into one with string(), reads it in
// the system's narrow encoding, which on Windows is the ANSI code page: a
// folder named "Müller" or "日本語" would come back as something else.  These
// two say UTF-8 on every system.
#include <filesystem>
#include <string>

namespace host {

inline std::filesystem::path PathFromUtf8(const std::string& text) {
  return std::filesystem::path(
      std::u8string(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}

inline std::string Utf8OfPath(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

}  // namespace host
