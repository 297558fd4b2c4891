/*
 * Asks GlobalMemoryStatusEx for the total physical memory.
 */
#include <windows.h>

#include "host/system/memory.h"

namespace host {

std::optional<uint64_t> PhysicalMemoryBytes() {
  MEMORYSTATUSEX status{};
  // The call fails unless dwLength holds the structure's size beforehand.
  status.dwLength = sizeof status;
  if (!GlobalMemoryStatusEx(&status) || status.ullTotalPhys == 0) return std::nullopt;
  return status.ullTotalPhys;
}

}  // namespace host
