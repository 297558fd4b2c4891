#pragma once
// Numbers nobody can guess: the system's own random source (getrandom on
// Linux, the system generator behind rand_s on Windows), never a seeded
// generator of ours.
#include <string>

namespace host {

// `bytes` random bytes as 2 * `bytes` lower-case hexadecimal digits.
std::string RandomHex(size_t bytes);

}  // namespace host
