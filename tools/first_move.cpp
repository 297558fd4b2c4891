// Asks an Rvs plug-in for its move on the starting position and prints the
// reply in UTF-8.
#include <dlfcn.h>

#include <cstdio>

#include "encoding/shift_jis.h"
#include "game/game_board.h"

// Exit status 2 means wrong usage, 1 a plug-in that cannot be loaded or lacks either export.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: first_move PLUGIN.rvs\n");
    return 2;
  }
  // RTLD_NOW resolves undefined symbols at load, so a missing one fails here with a dlerror text,
  // not midway through a call.
  void* plugin = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!plugin) {
    std::fprintf(stderr, "first_move: cannot load %s: %s\n", argv[1], dlerror());
    return 1;
  }
  using Think = const char* (*)(int, const char*);
  using Info = const char* (*)();
  auto think = reinterpret_cast<Think>(dlsym(plugin, "RvsThink"));
  auto info = reinterpret_cast<Info>(dlsym(plugin, "RvsInfo"));
  if (!think || !info) {
    std::fprintf(stderr, "first_move: %s is not an Rvs plug-in\n", argv[1]);
    return 1;
  }
  const std::string start = game::ToPositionString(game::StartPosition());
  // The converted temporaries last until printf returns; info and think may run in either order.
  std::printf("%s: %s\n", encoding::Cp932ToUtf8(info()).c_str(),
              encoding::Cp932ToUtf8(think(0, start.c_str())).c_str());
  dlclose(plugin);
  return 0;
}
