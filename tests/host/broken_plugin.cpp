// A plug-in that misbehaves on purpose, for the host's tests only (never
// installed).  Built twice: as Broken.rvs (BROKEN_RVS) and as Broken.zug.
//
// BROKEN_RVS_MODE / BROKEN_ZUG_MODE choose what a think call does:
//   legal      the first legal move (lowest square)
//   illegal    an empty square that is not a legal move
//   occupied   a square that holds a disc
//   offboard   a square off the board
//   nomove     the interface's "no move" answer
//   garbage    (Rvs) a reply that is not a MoveReply
//   rejected   (Rvs) the answer to a rejected PositionString
//   null       a null reply (Rvs) or a null remark with a legal move (zug)
//   control    a legal move whose remark holds terminal control characters
//   markup     a legal move whose remark is HTML with a script in it
//   crash      a segmentation fault
//   abort      abort()
//   hang       an endless loop
// BROKEN_RVS_AFTER / BROKEN_ZUG_AFTER: play this many legal moves first.
// BROKEN_LOG: a file to which every export call appends a line.
// BROKEN_ZUG_INIT_SECONDS: zug_init takes this long (a slow start-up, as an
// engine that reads an opening book).
//
// Modes that misbehave quietly and then play the first legal move, which the
// host must not notice:
//   chdir      changes the working directory to BROKEN_CHDIR (default "/")
//   leak       keeps BROKEN_LEAK_KIB (default 1024) more KiB of touched memory
//
// BROKEN_RVS_PRINT / BROKEN_ZUG_PRINT: a line to print on standard output at
// every think call, before the mode's answer.
#include <signal.h>
#include <unistd.h>
#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/mman.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/game_board.h"
#include "rvs/rvs_interface.h"
#include "zug/zug_interface.h"

namespace {

#if defined(BROKEN_RVS)
const char* const kPrefix = "BROKEN_RVS_";
#else
const char* const kPrefix = "BROKEN_ZUG_";
#endif

std::string Setting(const char* name, const char* fallback) {
  const char* value = std::getenv((std::string(kPrefix) + name).c_str());
  return value ? value : fallback;
}

void Log(const std::string& line) {
  const char* path = std::getenv("BROKEN_LOG");
  if (!path) return;
  if (FILE* file = std::fopen(path, "a")) {
    std::fprintf(file, "%s\n", line.c_str());
    std::fclose(file);
  }
}

int calls = 0;

// The mode of this call: misbehave only after the legal moves asked for.
std::string ModeOfThisCall() {
  const int after = std::atoi(Setting("AFTER", "0").c_str());
  return calls++ < after ? "legal" : Setting("MODE", "legal");
}

[[noreturn]] void Crash() {
  // A real invalid write, with the default action so the process dies of it.
  signal(SIGSEGV, SIG_DFL);
#if defined(_WIN32)
  void* page = VirtualAlloc(nullptr, 4096, MEM_RESERVE | MEM_COMMIT, PAGE_NOACCESS);
#else
  void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
#endif
  *static_cast<volatile int*>(page) = 1;
  std::abort();  // not reached
}

[[noreturn]] void Hang() {
  volatile unsigned long spins = 0;
  for (;;) spins = spins + 1;
}

// The square the mode asks for: -1 when the mode has none.
int ChooseSquare(const std::string& mode, uint64_t own, uint64_t other) {
  const uint64_t legal = game::LegalMoves(own, other);
  const uint64_t empty = ~(own | other);
  uint64_t pool = 0;
  if (mode == "legal" || mode == "control" || mode == "markup" || mode == "null") pool = legal;
  if (mode == "illegal") pool = empty & ~legal ? empty & ~legal : own | other;
  if (mode == "occupied") pool = own | other;
  if (!pool) return -1;
  return game::Squares(pool)[0];
}

void Misbehave(const std::string& mode) {
  if (!Setting("PRINT", "").empty()) {
    std::printf("%s\n", Setting("PRINT", "").c_str());
    std::fflush(stdout);
  }
  if (mode == "crash") Crash();
  if (mode == "abort") std::abort();
  if (mode == "hang") Hang();
}

// Does what a quiet mode asks and answers the mode to play on with.
std::string MisbehaveQuietly(const std::string& mode) {
  if (mode == "chdir") {
    const char* folder = std::getenv("BROKEN_CHDIR");
    if (chdir(folder ? folder : "/") != 0) std::abort();
    char now[4096];
    Log(std::string("chdir ") + (getcwd(now, sizeof now) ? now : "?"));
    return "legal";
  }
  if (mode == "leak") {
    // Never freed while the plug-in is loaded; kept reachable so that the
    // sanitizers' leak check at exit does not fail the worker.
    static std::vector<char*> kept;
    const char* kib = std::getenv("BROKEN_LEAK_KIB");
    const size_t bytes = static_cast<size_t>(std::atoi(kib ? kib : "1024")) * 1024;
    kept.push_back(static_cast<char*>(std::malloc(bytes)));
    if (kept.back()) std::memset(kept.back(), 1, bytes);  // resident, not only reserved
    Log("leak " + std::to_string(kept.size() * bytes / 1024) + " KiB");
    return "legal";
  }
  return mode;
}

const char* RemarkFor(const std::string& mode) {
  if (mode == "control") return "\x1b[2J\x1b]0;owned\x07ok";
  if (mode == "markup") return "<img src=x onerror=\"document.body.dataset.owned=1\"><b>bold</b>";
  return "broken";
}

}  // namespace

#if defined(BROKEN_RVS)

PLUGIN_EXPORT const char* PLUGIN_CALL RvsThink(int32_t, const char* position) {
  static char reply[260];
  const std::string mode = MisbehaveQuietly(ModeOfThisCall());
  Log("think " + std::string(position ? position : "(null)"));
  Misbehave(mode);
  if (mode == "null") return nullptr;
  if (mode == "garbage") return "hello";
  if (mode == "rejected") return "@0||0.000000";
  if (mode == "nomove") return "?0|none|0.000000";
  if (mode == "offboard") return "I1|far|0.000000";
  const char own_char = position[0];
  uint64_t own = 0;
  uint64_t other = 0;
  for (int i = 0; i < 64; ++i) {
    const char c = position[2 + i];
    if (c == own_char)
      own |= game::SquareBit(i);
    else if (c == '*' || c == '0')
      other |= game::SquareBit(i);
  }
  const int square = ChooseSquare(mode, own, other);
  std::snprintf(reply, sizeof reply, "%c%d|%s|%f", 'A' + square % 8, square / 8 + 1,
                RemarkFor(mode), 1.5);
  return reply;
}

PLUGIN_EXPORT const char* PLUGIN_CALL RvsInfo() {
  Log("info");
  return "Broken";
}

PLUGIN_EXPORT int32_t PLUGIN_CALL RvsVersion() { return kRvsInterfaceVersion; }

#else

PLUGIN_EXPORT const char* PLUGIN_CALL zug_think(int32_t, const uint8_t* board, int32_t opponent,
                                                int32_t own_code, int32_t* move_x,
                                                int32_t* move_y) {
  const std::string mode = MisbehaveQuietly(ModeOfThisCall());
  Log("think " + std::to_string(own_code) + " " + std::to_string(opponent) + " " +
      std::to_string(*move_x) + " " + std::to_string(*move_y));
  Misbehave(mode);
  if (mode == "nomove") return "none";  // the out-parameters stay as the host set them
  if (mode == "offboard") {
    *move_x = 8;
    *move_y = 3;
    return "far";
  }
  uint64_t own = 0;
  uint64_t other = 0;
  for (int x = 0; x < 8; ++x) {
    for (int y = 0; y < 8; ++y) {
      const uint8_t cell = board[8 * x + y];
      if (cell == static_cast<uint8_t>(own_code))
        own |= game::SquareBit(game::SquareIndex(x, y));
      else if (cell)
        other |= game::SquareBit(game::SquareIndex(x, y));
    }
  }
  const int square = ChooseSquare(mode, own, other);
  *move_x = square % 8;
  *move_y = square / 8;
  if (mode == "null") return nullptr;
  return RemarkFor(mode);
}

PLUGIN_EXPORT const char* PLUGIN_CALL zug_name() {
  Log("name");
  // "壊れた" (broken) in Shift-JIS.
  return "\x89\xf3\x82\xea\x82\xbd";
}

PLUGIN_EXPORT int32_t PLUGIN_CALL zug_version() { return kZugInterfaceVersion; }

PLUGIN_EXPORT int32_t PLUGIN_CALL zug_init(int32_t) {
  Log("init");
  const double seconds = std::atof(Setting("INIT_SECONDS", "0").c_str());
  if (seconds > 0) usleep(static_cast<useconds_t>(seconds * 1e6));
  return 1;
}

PLUGIN_EXPORT void PLUGIN_CALL zug_finish(int32_t) { Log("finish"); }

PLUGIN_EXPORT int32_t PLUGIN_CALL zug_about(HWND window) {
  Log(window ? "about window" : "about");
  return std::atoi(Setting("ABOUT", "1").c_str());
}

PLUGIN_EXPORT int32_t PLUGIN_CALL zug_setup(HWND window) {
  Log(window ? "setup window" : "setup");
  Misbehave(Setting("SETUP", "1"));
  return std::atoi(Setting("SETUP", "1").c_str());
}

#endif
