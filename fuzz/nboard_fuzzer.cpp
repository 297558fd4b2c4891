// Feeds arbitrary lines to the NBoard adapter with a fast fake player.
// Whatever the GUI sends, the adapter answers only with the protocol's own
// lines, in printable ASCII, and never asks the player for a move the side
// to move cannot make.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz/fake_player.h"
#include "host/gui_adapters/nboard_adapter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream answers(fuzz::AnswersOf(host::RunNboard, data, size));
  std::string line;
  while (std::getline(answers, line)) {
    bool known = false;
    for (const char* start : {"set myname fake", "=== ", "search ", "status", "pong ", "learned"}) {
      known = known || line.rfind(start, 0) == 0;
    }
    if (!known) __builtin_trap();
    for (const char c : line) {
      if (c < 0x20 || c > 0x7e) __builtin_trap();  // NBoard reads no more than Latin-1
    }
  }
  return 0;
}
