#pragma once
// Which machine a Windows program file (a DLL, an .exe) is built for.  A
// process loads DLLs of its own machine only.
#include <cstdint>
#include <optional>
#include <string>

namespace host {

inline constexpr uint16_t kMachineI386 = 0x014C;
inline constexpr uint16_t kMachineAmd64 = 0x8664;
inline constexpr uint16_t kMachineArm64 = 0xAA64;

// The machine field of a PE file's header; none for a file that is not PE
// or cannot be read.
std::optional<uint16_t> PeMachine(const std::string& path);

// "32-bit (i686)", "64-bit (x86-64)", "64-bit ARM" or "machine 0x01C4".
std::string DescribePeMachine(uint16_t machine);

// The machine of this program's own build (meaningful on Windows only).
uint16_t OwnPeMachine();

}  // namespace host
