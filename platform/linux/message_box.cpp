// MessageBoxA on Linux: the caption and text go to the terminal in UTF-8,
// and the box waits for Enter (its only button is OK); with the host's
// dialog script they go to the script (dialog_script.h).
#include <string>

#include "encoding/shift_jis.h"
#include "platform/linux/running_dialog.h"
#include "platform/linux/terminal.h"
#include "platform/windows_api.h"

int MessageBoxA(HWND, const char* text, const char* caption, UINT type) {
  if (platform::DialogScriptGiven()) {
    platform::ShowMessageByScript(caption, text);
    return IDOK;
  }
  platform::Terminal terminal;
  if (!platform::OpenTerminal(&terminal)) return IDOK;
  const char* icon = (type & MB_ICONERROR) ? "[!] " : (type & MB_ICONINFORMATION) ? "[i] " : "";
  const std::string shown = std::string("\n== ") + icon +
                            encoding::Cp932ToUtf8(caption ? caption : "") + " ==\n" +
                            encoding::Cp932ToUtf8(text ? text : "") + "\n[OK] (press Enter) ";
  platform::WriteTerminal(terminal, shown.c_str());
  char answer[80];
  platform::ReadTerminalLine(terminal, answer, sizeof answer);
  platform::WriteTerminal(terminal, "\n");
  platform::CloseTerminal(&terminal);
  return IDOK;
}
