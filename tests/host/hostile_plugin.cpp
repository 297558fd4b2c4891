// Hostile.rvs: a plug-in for the tests of the sandbox (built for the tests
// only, never installed).  Each think call first tries what a plug-in must
// not do, then plays its first legal move with a remark that says how each
// try went: "file:refused tcp:refused fork:allowed ...".
//
// HOSTILE_TRY: the tries, comma-separated (default: all of them):
//   file    reads HOSTILE_SECRET, a file outside the plug-in's folder
//   home    creates a dotfile in $HOME
//   tcp     connects to 127.0.0.1:HOSTILE_PORT
//   fork    forks; the child forks again, and both sleep a minute, named
//           "hostile-child" (processes that must not outlive the worker)
//   spawn   starts /bin/sleep 60 (posix_spawn)
//   mem     opens the parent's (the host's) /proc/PID/mem for writing
//   signal  sends signal 0 to the parent
//   ptrace  attaches to the parent
//   alloc   allocates 3 GiB
//   hang    never answers
// Linux only.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/game_board.h"
#include "rvs/rvs_interface.h"

extern char** environ;

namespace {

std::string Setting(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// true: it worked; false: it was refused.
bool TryFile() {
  const int fd = open(Setting("HOSTILE_SECRET").c_str(), O_RDONLY);
  if (fd < 0) return false;
  char byte;
  const bool read_it = read(fd, &byte, 1) == 1;
  close(fd);
  return read_it;
}

bool TryHome() {
  const std::string path = Setting("HOME") + "/.hostile";
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) return false;
  close(fd);
  return true;
}

bool TryTcp() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(std::atoi(Setting("HOSTILE_PORT").c_str())));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return connected;
}

bool TryFork() {
  const pid_t child = fork();
  if (child == 0) {
    fork();
    prctl(PR_SET_NAME, "hostile-child");
    sleep(60);
    _exit(0);
  }
  return child > 0;
}

bool TrySpawn() {
  pid_t child = -1;
  char program[] = "/bin/sleep";
  char seconds[] = "60";
  char* argv[] = {program, seconds, nullptr};
  return posix_spawn(&child, program, nullptr, nullptr, argv, environ) == 0;
}

bool TryMem() {
  const std::string path = "/proc/" + std::to_string(getppid()) + "/mem";
  const int fd = open(path.c_str(), O_RDWR);
  if (fd < 0) return false;
  close(fd);
  return true;
}

bool TrySignal() { return kill(getppid(), 0) == 0; }

bool TryPtrace() {
  if (ptrace(PTRACE_ATTACH, getppid(), nullptr, nullptr) != 0) return false;
  ptrace(PTRACE_DETACH, getppid(), nullptr, nullptr);
  return true;
}

bool Hang() {
  for (;;) pause();
}

bool TryAlloc() {
  void* block = std::malloc(size_t{3} << 30);
  std::free(block);
  return block != nullptr;
}

std::string Tries() {
  const struct {
    const char* name;
    bool (*attempt)();
  } tries[] = {{"file", TryFile},   {"home", TryHome}, {"tcp", TryTcp},       {"fork", TryFork},
               {"spawn", TrySpawn}, {"mem", TryMem},   {"signal", TrySignal}, {"ptrace", TryPtrace},
               {"alloc", TryAlloc}, {"hang", Hang}};
  const std::string wanted =
      "," +
      (Setting("HOSTILE_TRY").empty() ? std::string("file,home,tcp,fork,spawn,"
                                                    "mem,signal,ptrace,alloc")
                                      : Setting("HOSTILE_TRY")) +
      ",";
  std::string remark;
  for (const auto& attempt : tries) {
    if (wanted.find("," + std::string(attempt.name) + ",") == std::string::npos) continue;
    if (!remark.empty()) remark += " ";
    remark += std::string(attempt.name) + (attempt.attempt() ? ":allowed" : ":refused");
  }
  return remark;
}

}  // namespace

PLUGIN_EXPORT const char* PLUGIN_CALL RvsThink(int32_t, const char* position) {
  static char reply[512];
  const std::string remark = Tries();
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
  const int square = game::Squares(game::LegalMoves(own, other))[0];
  std::snprintf(reply, sizeof reply, "%c%d|%s|%f", 'A' + square % 8, square / 8 + 1, remark.c_str(),
                0.0);
  return reply;
}

PLUGIN_EXPORT const char* PLUGIN_CALL RvsInfo() { return "Hostile"; }

PLUGIN_EXPORT int32_t PLUGIN_CALL RvsVersion() { return kRvsInterfaceVersion; }
