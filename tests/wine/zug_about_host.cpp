// Loads a zug plug-in as a host does and calls its zug_about, as the host's
// menu would; prints the process's ANSI code page (the A-functions convert
// the plug-in's Shift-JIS texts with it) and the result.
//   zug_about_host PLUGIN     exit status 0 when the box was closed with OK
#include <windows.h>

#include <cstdio>

#include "zug/zug_interface.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zug_about_host PLUGIN\n");
    return 2;
  }
  std::printf("acp %u\n", GetACP());
  std::fflush(stdout);
  HMODULE plugin = LoadLibraryA(argv[1]);
  if (!plugin) {
    std::fprintf(stderr, "cannot load %s\n", argv[1]);
    return 2;
  }
  auto about = reinterpret_cast<ZugAboutFunction>(GetProcAddress(plugin, "zug_about"));
  if (!about) {
    std::fprintf(stderr, "%s has no zug_about\n", argv[1]);
    return 2;
  }
  const int32_t result = about(nullptr);
  std::printf("result %d\n", static_cast<int>(result));
  std::fflush(stdout);
  FreeLibrary(plugin);
  return result == IDOK ? 0 : 1;
}
