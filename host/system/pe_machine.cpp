/*
 * Finds the machine a PE file is built for in two small reads: the 64-byte DOS header, then the
 * six bytes at the offset it holds. A file that is too short or lacks either signature gives none.
 */
#include "host/system/pe_machine.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "host/system/path_text.h"

namespace host {

namespace {

// Little-endian, taken from the last byte down: for the bytes 64 86, value is 0x86 and then
// 0x8664.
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
  // The offset comes from the file unchecked; if it lies past the end, the read below fails and
  // the answer is none.
  file.seekg(Little(dos + 0x3C, 4));
  if (!file.read(reinterpret_cast<char*>(header), sizeof header) ||
      std::string(reinterpret_cast<char*>(header), 4) != std::string("PE\0\0", 4)) {
    return std::nullopt;
  }
  return static_cast<uint16_t>(Little(header + 4, 2));
}

std::string DescribePeMachine(uint16_t machine) {
  switch (machine) {
    case kMachineI386:
      return "32-bit (i686)";
    case kMachineAmd64:
      return "64-bit (x86-64)";
    case kMachineArm64:
      return "64-bit ARM";
    default: {
      char text[32];
      std::snprintf(text, sizeof text, "machine 0x%04X", machine);
      return text;
    }
  }
}

uint16_t OwnPeMachine() {
#if defined(_WIN64)
  return kMachineAmd64;
#else
  return kMachineI386;
#endif
}

}  // namespace host
