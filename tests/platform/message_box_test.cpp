/*
 * Checks that a message box shows its Shift-JIS strings as UTF-8 on a terminal and returns IDOK
 * after Enter, or at once when no terminal can be opened.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/windows_api.h"
#include "tests/support/pseudo_terminal.h"

namespace {

using test_support::PseudoTerminal;

TEST(MessageBoxA, ShowsCaptionAndTextInUtf8AndWaitsForEnter) {
  PseudoTerminal terminal;
  ASSERT_TRUE(terminal.ok());
  // The answer is typed beforehand, because MessageBoxA holds this thread until it has read it.
  ASSERT_TRUE(terminal.Type("\n"));
  // "設定ｴﾗｰ" and "探索" in Shift-JIS.
  EXPECT_EQ(MessageBoxA(nullptr, "\x92\x54\x8d\xf5", "\x90\xdd\x92\xe8\xb4\xd7\xb0",
                        MB_OK | MB_ICONERROR),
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
