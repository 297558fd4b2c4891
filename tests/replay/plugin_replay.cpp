// Loads one plug-in the way a host does and answers requests read from
// standard input, one per line, so that the Linux and the Windows builds of a
// plug-in can be compared byte for byte.  Every text of the plug-in is printed
// in hexadecimal, so line endings and code pages cannot blur the comparison.
//
//   info                                   -> info <name hex> <version>
//   rvs <PositionString>                   -> rvs <reply hex>
//   zug <128 hex digits> <own> <opp> <x0> <y0>
//                                          -> zug <x> <y> <remark hex>
//
// The zug board is given as 64 bytes in hexadecimal; x0 and y0 are what the
// host stores in the out-parameters before the call.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "rvs/rvs_interface.h"
#include "zug/zug_interface.h"

#if defined(_WIN32)
#include <windows.h>
using Library = HMODULE;
static Library OpenLibrary(const char* path) { return LoadLibraryA(path); }
static void* Symbol(Library lib, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(lib, name));
}
#else
#include <dlfcn.h>
using Library = void*;
static Library OpenLibrary(const char* path) { return dlopen(path, RTLD_NOW | RTLD_LOCAL); }
static void* Symbol(Library lib, const char* name) { return dlsym(lib, name); }
#endif

static std::string Hex(const char* text) {
  if (!text) return "(null)";
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    out += digits[*p >> 4];
    out += digits[*p & 15];
  }
  return out.empty() ? "-" : out;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: plugin_replay PLUGIN < requests\n");
    return 2;
  }
  Library lib = OpenLibrary(argv[1]);
  if (!lib) {
    std::fprintf(stderr, "cannot load %s\n", argv[1]);
    return 2;
  }
  auto rvs_think = reinterpret_cast<RvsThinkFunction>(Symbol(lib, "RvsThink"));
  auto rvs_info = reinterpret_cast<RvsInfoFunction>(Symbol(lib, "RvsInfo"));
  auto rvs_version = reinterpret_cast<RvsVersionFunction>(Symbol(lib, "RvsVersion"));
  auto zug_think = reinterpret_cast<ZugThinkFunction>(Symbol(lib, "zug_think"));
  auto zug_name = reinterpret_cast<ZugNameFunction>(Symbol(lib, "zug_name"));
  auto zug_version = reinterpret_cast<ZugVersionFunction>(Symbol(lib, "zug_version"));

  std::string line;
  while (std::getline(std::cin, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream in(line);
    std::string kind;
    in >> kind;
    if (kind == "info") {
      if (rvs_info)
        std::printf("info %s %d\n", Hex(rvs_info()).c_str(), rvs_version ? rvs_version() : -1);
      if (zug_name)
        std::printf("info %s %d\n", Hex(zug_name()).c_str(), zug_version ? zug_version() : -1);
    } else if (kind == "rvs" && rvs_think) {
      const std::string position = line.size() > 4 ? line.substr(4) : std::string();
      std::printf("rvs %s\n", Hex(rvs_think(0, position.c_str())).c_str());
    } else if (kind == "zug" && zug_think) {
      std::string hex;
      int32_t own = 0, opp = 0, x = 0, y = 0;
      in >> hex >> own >> opp >> x >> y;
      ZugBoard board = {};
      for (int i = 0; i < 64 && 2 * i + 1 < static_cast<int>(hex.size()); ++i) {
        board[i] = static_cast<uint8_t>(std::strtoul(hex.substr(2 * i, 2).c_str(), nullptr, 16));
      }
      const char* remark = zug_think(0, board, opp, own, &x, &y);
      std::printf("zug %d %d %s\n", x, y, Hex(remark).c_str());
    } else {
      std::printf("unknown\n");
    }
    std::fflush(stdout);
  }
  return 0;
}
