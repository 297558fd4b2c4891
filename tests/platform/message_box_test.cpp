#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/windows_api.h"

namespace {

// A pseudo-terminal that the platform layer uses as its terminal.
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
  bool ok() const { return master_ >= 0; }
  void Type(const std::string& keys) { ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size())); }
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

TEST(MessageBoxA, ShowsCaptionAndTextInUtf8AndWaitsForEnter) {
  PseudoTerminal terminal;
  ASSERT_TRUE(terminal.ok());
  terminal.Type("\n");
  // "設定ｴﾗｰ" and "探索" in Shift-JIS.
  EXPECT_EQ(MessageBoxA(nullptr, "\x92\x54\x8d\xf5", "\x90\xdd\x92\xe8\xb4\xd7\xb0", MB_OK | MB_ICONERROR),
            IDOK);
  const std::string screen = terminal.Screen();
  EXPECT_NE(screen.find("設定ｴﾗｰ"), std::string::npos) << screen;
  EXPECT_NE(screen.find("探索"), std::string::npos) << screen;
}

TEST(MessageBoxA, WithoutATerminalReturnsOkAtOnce) {
  setenv("REVERSI_TERMINAL", "none", 1);
  EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", MB_OK), IDOK);
  setenv("REVERSI_TERMINAL", "/nonexistent/terminal", 1);
  EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", MB_OK), IDOK);
  unsetenv("REVERSI_TERMINAL");
}

}  // namespace
