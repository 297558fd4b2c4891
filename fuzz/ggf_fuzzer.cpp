// Feeds arbitrary text to the GGF reader and replays what it reads.  Whatever
// the input, a record read has one mover per move, and a replay either ends in
// a position with no square taken twice or says why it stopped.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/notation/ggf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::optional<host::GgfGame> game = host::ParseGgf(text, &error);
  if (!game) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (game->movers.size() != game->moves.size()) std::abort();
  if (game->start.black & game->start.white) std::abort();
  error.clear();
  const std::optional<game::Position> end = host::ReplayGgf(*game, &error);
  if (end ? (end->black & end->white) != 0 : error.empty()) std::abort();
  return 0;
}
