#pragma once
// A pseudo-terminal that the Linux platform layer uses as its terminal
// (through REVERSI_TERMINAL) while it lives, so tests can read what a message
// box or dialog shows and type the answers.  Link with util (openpty).
#include <pty.h>
#include <sys/select.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace test_support {

class PseudoTerminal {
 public:
  PseudoTerminal() {
    char name[256];
    if (openpty(&master_, &slave_, name, nullptr, nullptr) == 0) {
      setenv("REVERSI_TERMINAL", name, 1);
    }
  }
  ~PseudoTerminal() {
    unsetenv("REVERSI_TERMINAL");
    close(master_);
    close(slave_);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  bool ok() const { return master_ >= 0; }
  // Types keys ahead; the terminal holds them until they are read.
  bool Type(const std::string& keys) {
    return write(master_, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
  }
  // Everything written to the terminal so far (waits 0.2 s for more).
  std::string Screen() {
    std::string text;
    char buffer[4096];
    for (;;) {
      fd_set set;
      FD_ZERO(&set);
      FD_SET(master_, &set);
      timeval wait{0, 200000};
      if (select(master_ + 1, &set, nullptr, nullptr, &wait) <= 0) break;
      const ssize_t got = read(master_, buffer, sizeof buffer);
      if (got <= 0) break;
      text.append(buffer, static_cast<size_t>(got));
    }
    return text;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
};

}  // namespace test_support
