#include <sys/random.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "host/system/random_bytes.h"

namespace host {

std::string RandomHex(size_t bytes) {
  std::vector<unsigned char> buffer(bytes);
  size_t filled = 0;
  while (filled < bytes) {
    const ssize_t got = getrandom(buffer.data() + filled, bytes - filled, 0);
    if (got < 0 && errno == EINTR) continue;
    // Without a random source the tokens and ids would be guessable: better
    // no server at all.
    if (got <= 0) std::abort();
    filled += static_cast<size_t>(got);
  }
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (unsigned char byte : buffer) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

}  // namespace host
