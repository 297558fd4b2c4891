// Feeds arbitrary lines to the GTP adapter with a fast fake player.
// Whatever the GUI sends, every answer is framed: "=" or "?", the text
// without empty lines, and one empty line after it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fake_player.h"
#include "host/gui_adapters/gtp_adapter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string answers = fuzz::AnswersOf(host::RunGtp, data, size);
  size_t at = 0;
  while (at < answers.size()) {
    if (answers[at] != '=' && answers[at] != '?') __builtin_trap();
    const size_t end = answers.find("\n\n", at);
    if (end == std::string::npos) __builtin_trap();
    at = end + 2;
  }
  return 0;
}
