#pragma once
// A modal dialog while it runs, shared by the dialog manager (dialog.cpp) and
// the ways a person works it: the terminal on Linux (dialog_terminal.cpp), the
// web page in the browser (platform/browser/dialog_page.cpp).
#include <string>
#include <vector>

#include "platform/linux/dialog_template.h"
#include "platform/windows_api.h"

namespace platform {

// Its HWND is the address of this record.
struct RunningDialog {
  const DialogTemplate* source;
  std::vector<std::string> texts;  // UTF-8, one per control of the template
  bool ended;
  INT_PTR result;
};

// Lets the person work the dialog until its procedure ends it.  Without a
// person the dialog is cancelled (CancelDialog).
void InteractWithDialog(RunningDialog* dialog, DLGPROC procedure);

// The module whose image holds `address`; null when none does.
HINSTANCE ModuleOfAddress(const void* address);

int FindControl(const RunningDialog& dialog, int id);
bool IsButton(DialogControlKind kind);
int DefaultButtonId(const DialogTemplate& source);
// A press of button `id`, as the Windows dialog manager sends it.
void SendCommand(RunningDialog* dialog, DLGPROC procedure, int id);
// Esc, the close box, or no person at all: IDCANCEL, and the end (result 0)
// if the procedure keeps the dialog open.
void CancelDialog(RunningDialog* dialog, DLGPROC procedure);

// Dialogs worked by the host's script instead of a person (dialog_script.h):
// whether one is given, the dialog worked through its steps (cancelled when
// they run out), and a message box (texts in Shift-JIS) written to it.
bool DialogScriptGiven();
void WorkDialogByScript(RunningDialog* dialog, DLGPROC procedure);
void ShowMessageByScript(const char* caption, const char* text);

}  // namespace platform
