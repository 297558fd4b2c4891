// rand_s: the system's generator (RtlGenRandom), not the C library's rand.
#define _CRT_RAND_S
#include <stdlib.h>

#include "host/system/random_bytes.h"

namespace host {

std::string RandomHex(size_t bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  while (text.size() < 2 * bytes) {
    unsigned int value = 0;
    if (rand_s(&value) != 0) abort();
    for (int i = 0; i < 8 && text.size() < 2 * bytes; ++i, value >>= 4) text += kDigits[value & 15];
  }
  return text;
}

}  // namespace host
