#include "host/plugins/plugin_machine.h"

#include <filesystem>
#include <fstream>

#include "host/system/path_text.h"

namespace host {

namespace {

constexpr uint16_t kMachineI386 = 0x014C;

uint32_t Little(const unsigned char* bytes, int count) {
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
  return value;
}

}  // namespace

std::optional<uint16_t> PeMachine(const std::string& path) {
  std::ifstream file(PathFromUtf8(path), std::ios::binary);
  unsigned char dos[64];
  if (!file.read(reinterpret_cast<char*>(dos), sizeof dos) || dos[0] != 'M' || dos[1] != 'Z') {
    return std::nullopt;
  }
  // "PE\0\0" and the machine, where the DOS header's last field points.
  unsigned char header[6];
  file.seekg(Little(dos + 0x3C, 4));
  if (!file.read(reinterpret_cast<char*>(header), sizeof header) ||
      std::string(reinterpret_cast<char*>(header), 4) != std::string("PE\0\0", 4)) {
    return std::nullopt;
  }
  return static_cast<uint16_t>(Little(header + 4, 2));
}

bool NeedsI686Worker(const std::string& plugin_path) {
#if defined(_WIN64)
  return PeMachine(plugin_path) == kMachineI386;
#else
  (void)plugin_path;
  (void)kMachineI386;
  return false;
#endif
}

}  // namespace host
