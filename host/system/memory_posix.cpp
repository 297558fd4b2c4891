/*
 * Works out the machine's memory from two sysconf values.
 */
#include <unistd.h>

#include "host/system/memory.h"

namespace host {

std::optional<uint64_t> PhysicalMemoryBytes() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page_size = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || page_size <= 0) return std::nullopt;
  // Widened before multiplying: 1048576 pages of 4096 bytes make 2^32, too much for a 32-bit long.
  return static_cast<uint64_t>(pages) * static_cast<uint64_t>(page_size);
}

}  // namespace host
