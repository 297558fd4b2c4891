#pragma once
// A pseudo-terminal that the Linux platform layer uses as its terminal
// (REVERSI_TERMINAL names it while the object lives).  Tests type the user's
// keys in advance and read what the message boxes and dialogs showed.
#include <pty.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>

namespace test_support {

class PseudoTerminal {
 public:
  PseudoTerminal() {
    char name[256];
    if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
      master_ = slave_ = -1;
      return;
    }
    // No echo and no output processing: the screen holds exactly what the
    // program wrote.
    termios mode;
    if (tcgetattr(slave_, &mode) == 0) {
      mode.c_lflag &= ~static_cast<tcflag_t>(ECHO);
      mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
      tcsetattr(slave_, TCSANOW, &mode);
    }
    setenv("REVERSI_TERMINAL", name, 1);
  }
  ~PseudoTerminal() {
    unsetenv("REVERSI_TERMINAL");
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  bool ok() const { return master_ >= 0; }

  // Types keys for the program to read later, one line per "\n".
  bool Type(const std::string& keys) {
    return write(master_, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
  }

  // Types `keys` from another thread once the program waits for a line with
  // Esc as a line end (keys typed earlier were read as the terminal stood).
  std::thread TypeWhenEscEndsLines(const std::string& keys) {
    return std::thread([this, keys] {
      for (int i = 0; i < 1000; ++i) {
        termios mode;
        if (tcgetattr(slave_, &mode) == 0 && mode.c_cc[VEOL] == 0x1b) break;
        usleep(5000);
      }
      Type(keys);
    });
  }

  // Everything written to the terminal since the last call.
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
