#pragma once
// The machine's memory, for checks of what a user asks for.
#include <cstdint>
#include <optional>

namespace host {

// The physical memory of this machine in bytes; none if unknown.
std::optional<uint64_t> PhysicalMemoryBytes();

}  // namespace host
