// Feeds arbitrary bytes to the openings file reader, as the file it reads.
// Whatever the input, it either reads openings that are legal lines from
// their own start (the start position or a set-up board) with the game still
// on, or says why not.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/game_board.h"
#include "host/match/openings.h"

namespace {

// One file in memory, rewritten for every input; the reader opens it by path.
int File() {
  static const int fd = memfd_create("openings", 0);
  if (fd < 0) std::abort();
  return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int fd = File();
  if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) {
    std::abort();
  }
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  std::string error;
  const std::optional<std::vector<host::Line>> lines = host::LoadOpenings(path, &error);
  if (!lines) {
    if (error.rfind(path + ":", 0) != 0) std::abort();  // every refusal names the file
    return 0;
  }
  if (lines->empty()) std::abort();
  for (const host::Line& line : *lines) {
    game::Position p = line.start;
    for (int square : line.moves) {
      if (square == host::kPass) {
        if (game::LegalMoves(p)) std::abort();
        game::Pass(p);
      } else if (!game::Play(p, square)) {
        std::abort();
      }
    }
    if (p.black != line.final.black || p.white != line.final.white || game::GameOver(p)) {
      std::abort();
    }
  }
  return 0;
}
