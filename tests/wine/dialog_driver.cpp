// Plays the user of a dialog in another process, through the window system
// as a user's actions arrive: it finds the dialog by its caption, types into
// its fields, presses its buttons and keys, and reports what it shows.
//
//   dialog_driver wait CAPTION        waits for the dialog and describes it:
//                                       window X Y WIDTH HEIGHT
//                                       owner OWNER-CAPTION
//                                       control ID CLASS VISIBLE TEXT   (each child)
//   dialog_driver set CAPTION ID TEXT types TEXT into control ID
//   dialog_driver click CAPTION ID    presses button ID
//   dialog_driver key CAPTION escape  presses Esc; prints "open" or "closed"
//   dialog_driver close CAPTION       clicks the close box; prints "open" or "closed"
//   dialog_driver gone CAPTION        waits until the dialog has closed
//
// Texts are UTF-8 on the command line and in the output.  Waits give up
// after 30 seconds (or DIALOG_DRIVER_WAIT_SECONDS: a host that starts slowly,
// as an emulated one does, needs longer) with exit status 1.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

DWORD PatienceMs() {
  wchar_t seconds[16] = L"";
  const DWORD length = GetEnvironmentVariableW(L"DIALOG_DRIVER_WAIT_SECONDS", seconds, 16);
  if (length > 0 && length < 16) {
    const int value = _wtoi(seconds);
    if (value > 0 && value <= 3600) return static_cast<DWORD>(value) * 1000;
  }
  return 30000;
}

const DWORD kPatienceMs = PatienceMs();

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return "";
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string out(size, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                      nullptr, nullptr);
  return out;
}

void Print(const std::string& line) {
  const std::string text = line + "\n";
  DWORD written;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written,
            nullptr);
}

std::wstring TextOf(HWND window) {
  wchar_t buffer[1024] = L"";
  // WM_GETTEXT crosses into the dialog's process; a hung dialog fails it.
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(buffer),
                           SMTO_ABORTIFHUNG, 5000, &length)) {
    return L"";
  }
  return std::wstring(buffer, length);
}

HWND FindDialog(const wchar_t* caption) {
  HWND dialog = FindWindowW(L"#32770", caption);
  return dialog && IsWindowVisible(dialog) ? dialog : nullptr;
}

HWND WaitForDialog(const wchar_t* caption) {
  for (DWORD waited = 0; waited < kPatienceMs; waited += 50) {
    if (HWND dialog = FindDialog(caption)) return dialog;
    Sleep(50);
  }
  Print("timeout: no dialog \"" + Utf8(caption) + "\"");
  return nullptr;
}

BOOL CALLBACK DescribeControl(HWND control, LPARAM) {
  wchar_t class_name[64] = L"";
  GetClassNameW(control, class_name, 64);
  std::string kind = Utf8(class_name);
  const LONG style = GetWindowLongW(control, GWL_STYLE);
  if (kind == "Static" && (style & SS_TYPEMASK) == SS_ICON) kind += ":icon";
  Print("control " + std::to_string(static_cast<int>(static_cast<short>(GetDlgCtrlID(control)))) +
        " " + kind + " " + (IsWindowVisible(control) ? "1" : "0") + " " + Utf8(TextOf(control)));
  return TRUE;
}

void Describe(HWND dialog) {
  RECT rect;
  GetWindowRect(dialog, &rect);
  Print("window " + std::to_string(rect.left) + " " + std::to_string(rect.top) + " " +
        std::to_string(rect.right - rect.left) + " " + std::to_string(rect.bottom - rect.top));
  HWND owner = GetWindow(dialog, GW_OWNER);
  Print("owner " + (owner ? Utf8(TextOf(owner)) : std::string("-")));
  EnumChildWindows(dialog, DescribeControl, 0);
}

// Waits until the dialog has handled every message posted to it so far: a
// button state change posted last shows when the ones before it are done.
// Returns false when the dialog closed on the way.
bool Settle(HWND dialog) {
  HWND probe = GetDlgItem(dialog, IDOK);
  if (!probe) return IsWindow(dialog) && IsWindowVisible(dialog);
  PostMessageW(probe, BM_SETSTATE, TRUE, 0);
  for (DWORD waited = 0; waited < kPatienceMs; waited += 20) {
    if (!IsWindow(dialog) || !IsWindowVisible(dialog)) return false;
    DWORD_PTR state = 0;
    if (SendMessageTimeoutW(probe, BM_GETSTATE, 0, 0, SMTO_ABORTIFHUNG, 1000, &state) &&
        (state & BST_PUSHED)) {
      PostMessageW(probe, BM_SETSTATE, FALSE, 0);
      return true;
    }
    Sleep(20);
  }
  return IsWindow(dialog) && IsWindowVisible(dialog);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    Print("usage: dialog_driver wait|set|click|key|close|gone CAPTION ...");
    return 2;
  }
  const std::wstring command = argv[1];
  const wchar_t* caption = argv[2];
  if (command == L"gone") {
    for (DWORD waited = 0; waited < kPatienceMs; waited += 50) {
      if (!FindDialog(caption)) return 0;
      Sleep(50);
    }
    Print("timeout: the dialog \"" + Utf8(caption) + "\" is still open");
    return 1;
  }
  HWND dialog = WaitForDialog(caption);
  if (!dialog) return 1;
  if (command == L"wait") {
    Describe(dialog);
    return 0;
  }
  if ((command == L"set" && argc == 5) || (command == L"click" && argc == 4)) {
    HWND control = GetDlgItem(dialog, _wtoi(argv[3]));
    if (!control) {
      Print("no control " + Utf8(argv[3]));
      return 1;
    }
    if (command == L"set") {
      DWORD_PTR ignored;
      return SendMessageTimeoutW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argv[4]),
                                 SMTO_ABORTIFHUNG, 5000, &ignored)
                 ? 0
                 : 1;
    }
    // Posted as a click is: the dialog may answer it with a modal message box.
    return PostMessageW(control, BM_CLICK, 0, 0) ? 0 : 1;
  }
  if (command == L"key" && argc == 4 && std::wstring(argv[3]) == L"escape") {
    // The dialog manager reads keys from the focused control's queue.
    HWND target = GetDlgItem(dialog, IDOK) ? GetDlgItem(dialog, IDOK) : dialog;
    PostMessageW(target, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    PostMessageW(target, WM_KEYUP, VK_ESCAPE, 0xC0010001);
    Print(Settle(dialog) ? "open" : "closed");
    return 0;
  }
  if (command == L"close") {
    PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    Print(Settle(dialog) ? "open" : "closed");
    return 0;
  }
  Print("unknown command");
  return 2;
}
