#pragma once
// Windows error codes in words.
#include <cstdint>
#include <string>

namespace host {

// GetLastError's code as the system says it, in English where it can
// ("The system cannot find the file specified. (error 2)").
std::string SystemErrorText(uint32_t code);

// How a process ended from its exit code: "exited with status 3", or for an
// NTSTATUS crash code "crashed with 0xC0000005 (access violation)";
// 0xC0000409 is "aborted" (abort in a worker, or a fast fail).
std::string DescribeExitCode(uint32_t code);

}  // namespace host
