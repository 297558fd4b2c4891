// Feeds arbitrary text to the host's position reader (transcript, 64-square
// board, PositionString) and its transcript reader.  Whatever the input, a
// position read has no square taken twice, a transcript read plays back to the
// same position from its own text, and a board written out reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/game_board.h"
#include "host/notation/position_text.h"

namespace {

bool Same(const game::Position& a, const game::Position& b) {
  return a.black == b.black && a.white == b.white && a.to_move == b.to_move;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  if (const std::optional<game::Position> p = host::ParsePosition(text, &error)) {
    if (p->black & p->white) std::abort();
    const std::optional<game::Position> again = host::ParsePosition(host::FormatBoard(*p), nullptr);
    if (!again || !Same(*again, *p)) std::abort();
  } else if (error.empty()) {
    std::abort();  // a refusal always says why
  }
  error.clear();
  if (const std::optional<host::Line> line = host::ParseTranscript(text, &error)) {
    if (line->moves.size() > 120) std::abort();
    const std::optional<host::Line> again =
        host::ParseTranscript(host::FormatTranscript(line->moves), nullptr);
    if (!again || !Same(again->final, line->final) || again->moves != line->moves) std::abort();
  } else if (error.empty()) {
    std::abort();
  }
  return 0;
}
