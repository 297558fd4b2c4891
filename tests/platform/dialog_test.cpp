// Modal dialogs of the Linux platform layer, driven through a pseudo-terminal
// with a small dialog of this test's own.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "encoding/shift_jis.h"
#include "platform/linux/dialog_script.h"
#include "platform/linux/dialog_template.h"
#include "platform/windows_api.h"
#include "tests/support/pseudo_terminal.h"

namespace {

using test_support::PseudoTerminal;

constexpr int kNameEdit = 10;
constexpr int kAgeEdit = 11;
constexpr int kApplyButton = 3;

const platform::DialogControl kControls[] = {
    {platform::kDefaultPushButton, IDOK, "OK", 10, 60, 30, 14, 0},
    {platform::kPushButton, IDCANCEL, "Cancel", 45, 60, 30, 14, 0},
    {platform::kPushButton, kApplyButton, "Apply", 80, 60, 30, 14, 0},
    {platform::kGroupBox, -1, "Person", 2, 2, 120, 50, 0},
    {platform::kStaticText, -1, "Name", 6, 10, 30, 8, 0},
    {platform::kEditBox, kNameEdit, "", 40, 10, 60, 12, 0},
    {platform::kStaticText, -1, "Age", 6, 30, 30, 8, 0},
    {platform::kEditBox, kAgeEdit, "", 40, 30, 20, 12, 0},
};
const platform::DialogTemplate kTemplates[] = {
    {300, "Test dialog", "font", 9, 0, 0, 125, 80, 0, kControls, 8},
};
const platform::DialogTemplateRegistration kRegistration(kTemplates, 1);

// The module handle of this program, which holds the templates above.
HINSTANCE ThisModule() {
  Dl_info info;
  return dladdr(static_cast<const void*>(kTemplates), &info) ? info.dli_fbase : nullptr;
}

// What the test procedure saw and how it behaves.
struct Script {
  std::vector<int> commands;
  std::string name_on_ok;  // Shift-JIS, as GetDlgItemTextA gives it
  bool ends_on_cancel = true;
  int init_messages = 0;
};
Script script;

INT_PTR CALLBACK TestProcedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    ++script.init_messages;
    EXPECT_EQ(lparam, 42);
    // 太郎 in Shift-JIS.
    SetDlgItemTextA(dialog, kNameEdit, "\x91\xbe\x98\x59");
    char age[1025];
    wsprintfA(age, "%d", -17);
    SetDlgItemTextA(dialog, kAgeEdit, age);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  EXPECT_EQ(HIWORD(wparam), BN_CLICKED);
  script.commands.push_back(LOWORD(wparam));
  if (LOWORD(wparam) == IDOK) {
    char text[80];
    GetDlgItemTextA(dialog, kNameEdit, text, sizeof text);
    script.name_on_ok = text;
    EndDialog(dialog, 7);
  } else if (LOWORD(wparam) == IDCANCEL && script.ends_on_cancel) {
    EndDialog(dialog, 5);
  }
  return TRUE;
}

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override { script = Script(); }
  void TearDown() override { unsetenv("REVERSI_TERMINAL"); }

  INT_PTR Run() {
    return DialogBoxParamA(ThisModule(), MAKEINTRESOURCEA(300), nullptr, TestProcedure, 42);
  }
};

TEST_F(DialogTest, ShowsTheTemplateWithTheValuesThatInitialisationSet) {
  PseudoTerminal terminal;
  ASSERT_TRUE(terminal.ok());
  terminal.Type("\n");
  EXPECT_EQ(Run(), 7);
  const std::string screen = terminal.Screen();
  EXPECT_NE(screen.find("== Test dialog =="), std::string::npos) << screen;
  EXPECT_NE(screen.find("  Person\n    Name [太郎] (1)\n    Age [-17] (2)\n"), std::string::npos)
      << screen;
  EXPECT_NE(screen.find("(3) <OK>  (4) [Cancel]  (5) [Apply]"), std::string::npos) << screen;
  EXPECT_EQ(script.init_messages, 1);
}

TEST_F(DialogTest, FieldsAreEditedAndButtonsPressedByNumber) {
  PseudoTerminal terminal;
  ASSERT_TRUE(terminal.ok());
  // Name := 次郎 (typed in UTF-8), press Apply, keep Age with an empty line,
  // a wrong choice, then OK by its number.
  terminal.Type("1\n次郎\n5\n2\n\n9\nhello\n3\n");
  EXPECT_EQ(Run(), 7);
  EXPECT_EQ(script.commands, (std::vector<int>{kApplyButton, IDOK}));
  EXPECT_EQ(encoding::Cp932ToUtf8(script.name_on_ok), "次郎");
  const std::string screen = terminal.Screen();
  EXPECT_NE(screen.find("Name [次郎] (1)"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Age [-17] (2)"), std::string::npos) << screen;
}

TEST_F(DialogTest, EscapeSendsCancelWhichTheProcedureMayIgnore) {
  PseudoTerminal terminal;
  ASSERT_TRUE(terminal.ok());
  script.ends_on_cancel = false;
  terminal.Type("\x1b\nesc\n\n");
  EXPECT_EQ(Run(), 7);
  EXPECT_EQ(script.commands, (std::vector<int>{IDCANCEL, IDCANCEL, IDOK}));

  script = Script();
  terminal.Type("\x1b\n");
  EXPECT_EQ(Run(), 5);
  EXPECT_EQ(script.commands, (std::vector<int>{IDCANCEL}));

  // Esc alone, with no Enter after it, acts at once; so it does in the
  // middle of a line, whose text goes with it.
  for (const char* keys : {"\x1b", "12\x1b"}) {
    script = Script();
    std::thread typist = terminal.TypeWhenEscEndsLines(keys);
    EXPECT_EQ(Run(), 5) << keys;
    typist.join();
    EXPECT_EQ(script.commands, (std::vector<int>{IDCANCEL})) << keys;
  }
}

TEST_F(DialogTest, WithoutATerminalOrAtItsEndTheDialogIsCancelled) {
  for (const bool ends_on_cancel : {true, false}) {
    SCOPED_TRACE(ends_on_cancel ? "the procedure ends on cancel" : "the procedure ignores cancel");
    script = Script();
    script.ends_on_cancel = ends_on_cancel;
    setenv("REVERSI_TERMINAL", "none", 1);
    EXPECT_EQ(Run(), ends_on_cancel ? 5 : 0);
    EXPECT_EQ(script.init_messages, 1);
    EXPECT_EQ(script.commands, (std::vector<int>{IDCANCEL}));

    // End of input (Ctrl-D at the start of a line) while the dialog waits.
    script = Script();
    script.ends_on_cancel = ends_on_cancel;
    PseudoTerminal terminal;
    ASSERT_TRUE(terminal.ok());
    terminal.Type("\x04");
    EXPECT_EQ(Run(), ends_on_cancel ? 5 : 0);
    EXPECT_EQ(script.commands, (std::vector<int>{IDCANCEL}));
  }
}

// A dialog worked by the host's script (dialog_script.h): `steps` go in
// through a socket as the plug-in worker hands them over, what the dialog
// showed comes back.  The terminal is never opened.
struct ScriptRun {
  INT_PTR result;
  std::string shown;
};

ScriptRun RunScripted(const std::string& steps, INT_PTR (*run)()) {
  int ends[2];
  EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
  EXPECT_EQ(write(ends[0], steps.data(), steps.size()), static_cast<ssize_t>(steps.size()));
  shutdown(ends[0], SHUT_WR);
  setenv(platform::kDialogScriptVariable, std::to_string(ends[1]).c_str(), 1);
  setenv("REVERSI_TERMINAL", "/nonexistent/terminal", 1);
  ScriptRun answer{run(), ""};
  unsetenv(platform::kDialogScriptVariable);
  close(ends[1]);
  char buffer[4096];
  for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;)
    answer.shown.append(buffer, got);
  close(ends[0]);
  return answer;
}

INT_PTR RunTestDialog() {
  return DialogBoxParamA(ThisModule(), MAKEINTRESOURCEA(300), nullptr, TestProcedure, 42);
}

TEST_F(DialogTest, AScriptTypesTheFieldsAndPressesTheButtons) {
  // Name := 次郎 (a tab and a line end in Age, escaped), Apply, then OK; a
  // step for a label or an id that is not there changes nothing.
  const std::string steps =
      platform::ScriptLine({"field", "10", "次郎"}) +
      platform::ScriptLine({"field", "11", "1\t2\n"}) +
      platform::ScriptLine({"field", "-1", "label"}) + platform::ScriptLine({"field", "99", "x"}) +
      platform::ScriptLine({"press", "3"}) + platform::ScriptLine({"press", "1"});
  const ScriptRun run = RunScripted(steps, RunTestDialog);
  EXPECT_EQ(run.result, 7);
  EXPECT_EQ(script.commands, (std::vector<int>{kApplyButton, IDOK}));
  EXPECT_EQ(encoding::Cp932ToUtf8(script.name_on_ok), "次郎");
  // Shown before each step and at the end: as first opened, as typed.
  const std::string opened = platform::ScriptLine({"dialog", "Test dialog"}) +
                             platform::ScriptLine({"control", "default-button", "1", "OK"}) +
                             platform::ScriptLine({"control", "button", "2", "Cancel"}) +
                             platform::ScriptLine({"control", "button", "3", "Apply"}) +
                             platform::ScriptLine({"control", "group", "-1", "Person"}) +
                             platform::ScriptLine({"control", "label", "-1", "Name"});
  EXPECT_EQ(run.shown.find(opened + platform::ScriptLine({"control", "field", "10", "太郎"})), 0u)
      << run.shown;
  const std::string typed = platform::ScriptLine({"control", "field", "10", "次郎"}) +
                            platform::ScriptLine({"control", "label", "-1", "Age"}) +
                            platform::ScriptLine({"control", "field", "11", "1\t2\n"});
  EXPECT_EQ(run.shown.size() - run.shown.rfind(typed), typed.size()) << run.shown;
  size_t dialogs = 0;
  for (size_t at = 0; (at = run.shown.find("dialog\t", at)) != std::string::npos; ++at) ++dialogs;
  EXPECT_EQ(dialogs, 3u);
  EXPECT_EQ(platform::ScriptFields("field\t11\t1\\t2\\n"),
            (std::vector<std::string>{"field", "11", "1\t2\n"}));
}

TEST_F(DialogTest, WhenTheScriptEndsTheDialogIsCancelledAndMessagesGoToIt) {
  for (const bool ends_on_cancel : {true, false}) {
    SCOPED_TRACE(ends_on_cancel ? "the procedure ends on cancel" : "the procedure ignores cancel");
    script = Script();
    script.ends_on_cancel = ends_on_cancel;
    const ScriptRun run = RunScripted(platform::ScriptLine({"field", "10", "x"}), RunTestDialog);
    EXPECT_EQ(run.result, ends_on_cancel ? 5 : 0);
    EXPECT_EQ(script.commands, (std::vector<int>{IDCANCEL}));
  }
  // A message box: its caption and text, from Shift-JIS, and OK at once.
  const ScriptRun message = RunScripted("", [] {
    return static_cast<INT_PTR>(MessageBoxA(nullptr, "\x91\xbe\x98\x59", "caption", MB_ICONERROR));
  });
  EXPECT_EQ(message.result, IDOK);
  EXPECT_EQ(message.shown, platform::ScriptLine({"message", "caption", "太郎"}));
}

TEST_F(DialogTest, AnUnknownTemplateOrModuleShowsNothing) {
  setenv("REVERSI_TERMINAL", "none", 1);
  EXPECT_EQ(DialogBoxParamA(ThisModule(), MAKEINTRESOURCEA(301), nullptr, TestProcedure, 42), -1);
  EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(300), nullptr, TestProcedure, 42), -1);
  EXPECT_EQ(DialogBoxParamA(ThisModule(), "NAMED", nullptr, TestProcedure, 42), -1);
  EXPECT_EQ(script.init_messages, 0);
}

// GetDlgItemTextA: Shift-JIS, cut to the buffer without splitting a
// double-byte character; nothing for a handle or id that is not there.
struct TextCase {
  int size;
  std::string expected;
};
std::vector<TextCase> text_cases;
std::vector<std::string> text_results;

INT_PTR CALLBACK TextProcedure(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message != WM_INITDIALOG) return FALSE;
  // "a太郎" in Shift-JIS.
  SetDlgItemTextA(dialog, kNameEdit, "a\x91\xbe\x98\x59");
  for (const TextCase& c : text_cases) {
    char buffer[16];
    std::fill(buffer, buffer + sizeof buffer, 'x');
    const UINT length = GetDlgItemTextA(dialog, kNameEdit, buffer, c.size);
    text_results.push_back(std::string(buffer) + "|" + std::to_string(length));
  }
  char buffer[8] = "x";
  EXPECT_EQ(GetDlgItemTextA(dialog, 999, buffer, sizeof buffer), 0u);
  EXPECT_STREQ(buffer, "");
  EXPECT_FALSE(SetDlgItemTextA(dialog, 999, "x"));
  EndDialog(dialog, 1);
  return TRUE;
}

TEST(DialogText, IsCutAtWholeCharacters) {
  text_cases = {
      {16, "a\x91\xbe\x98\x59|5"}, {5, "a\x91\xbe|3"}, {4, "a\x91\xbe|3"}, {3, "a|1"}, {1, "|0"}};
  text_results.clear();
  setenv("REVERSI_TERMINAL", "none", 1);
  EXPECT_EQ(DialogBoxParamA(ThisModule(), MAKEINTRESOURCEA(300), nullptr, TextProcedure, 0), 1);
  unsetenv("REVERSI_TERMINAL");
  ASSERT_EQ(text_results.size(), text_cases.size());
  for (size_t i = 0; i < text_cases.size(); ++i) EXPECT_EQ(text_results[i], text_cases[i].expected);

  // Outside a running dialog the handle means nothing.
  char buffer[8] = "x";
  int not_a_dialog = 0;
  EXPECT_EQ(GetDlgItemTextA(&not_a_dialog, kNameEdit, buffer, sizeof buffer), 0u);
  EXPECT_FALSE(EndDialog(&not_a_dialog, 1));
}

}  // namespace
