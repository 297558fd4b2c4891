#include "bramble/bramble_dialogs.h"

#include <cstdint>

#include "bramble/bramble_module.h"
#include "bramble/bramble_registry.h"
#include "bramble/bramble_resource.h"
#include "bramble/bramble_settings.h"

namespace {

// Message texts in Shift-JIS.
// 設定ｴﾗｰ
const char kSettingsErrorCaption[] = "\x90\xdd\x92\xe8\xb4\xd7\xb0";
// 探索する深さは 1 以上でなければなりません
const char kDepthTooSmall[] =
    "\x92\x54\x8d\xf5\x82\xb7\x82\xe9\x90\x5b\x82\xb3\x82\xcd\x20\x31\x20\x88\xc8\x8f\xe3\x82\xc5"
    "\x82\xc8\x82\xaf\x82\xea\x82\xce\x82\xc8\x82\xe8\x82\xdc\x82\xb9\x82\xf1";
// 完全先読みは 0 以上でなければなりません
const char kAllSettingDepthTooSmall[] =
    "\x8a\xae\x91\x53\x90\xe6\x93\xc7\x82\xdd\x82\xcd\x20\x30\x20\x88\xc8\x8f\xe3\x82\xc5\x82\xc8"
    "\x82\xaf\x82\xea\x82\xce\x82\xc8\x82\xe8\x82\xdc\x82\xb9\x82\xf1";
// 必勝先読みは完全先読み以上でなければなりません
const char kForWinBelowAllSetting[] =
    "\x95\x4b\x8f\x9f\x90\xe6\x93\xc7\x82\xdd\x82\xcd\x8a\xae\x91\x53\x90\xe6\x93\xc7\x82\xdd\x88"
    "\xc8\x8f\xe3\x82\xc5\x82\xc8\x82\xaf\x82\xea\x82\xce\x82\xc8\x82\xe8\x82\xdc\x82\xb9\x82\xf1";
// レジストリへの登録に失敗しました
const char kSaveFailed[] =
    "\x83\x8c\x83\x57\x83\x58\x83\x67\x83\x8a\x82\xd6\x82\xcc\x93\x6f\x98\x5e\x82\xc9\x8e\xb8\x94"
    "\x73\x82\xb5\x82\xdc\x82\xb5\x82\xbd";

// A field holds at most 79 characters when it is read.
constexpr int kFieldBufferSize = 80;

void ShowSetting(HWND dialog, int control, int value) {
  char text[1025];  // what wsprintfA may write
  wsprintfA(text, "%d", value);
  SetDlgItemTextA(dialog, control, text);
}

int ReadField(HWND dialog, int control) {
  char text[kFieldBufferSize];
  GetDlgItemTextA(dialog, control, text, sizeof text);
  return DialogTextToInteger(text);
}

void ShowSettingsError(HWND owner, const char* text) {
  MessageBoxA(owner, text, kSettingsErrorCaption, MB_OK | MB_ICONERROR);
}

// OK: each field is checked and stored in turn; the first that fails its rule
// is reported and keeps the dialog open, with the fields before it in force.
void ConfirmSettings(HWND dialog) {
  const int depth = ReadField(dialog, IDC_BRAMBLE_DEPTH);
  if (depth < 1) {
    ShowSettingsError(dialog, kDepthTooSmall);
    return;
  }
  Depth = depth;
  const int all_setting_depth = ReadField(dialog, IDC_BRAMBLE_ALL_SETTING_DEPTH);
  if (all_setting_depth < 0) {
    ShowSettingsError(dialog, kAllSettingDepthTooSmall);
    return;
  }
  AllSettingDepth = all_setting_depth;
  const int for_win_depth = ReadField(dialog, IDC_BRAMBLE_ALL_SETTING_FOR_WIN_DEPTH);
  if (for_win_depth < AllSettingDepth) {
    ShowSettingsError(dialog, kForWinBelowAllSetting);
    return;
  }
  AllSettingForWinDepth = for_win_depth;
  EndDialog(dialog, 1);
}

}  // namespace

int DialogTextToInteger(const char* text) {
  const char* p = text;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  int64_t value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    if (value <= INT32_MAX) value = value * 10 + (*p - '0');
  }
  if (negative) value = -value;
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int>(value);
}

INT_PTR CALLBACK SettingsDialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  if (message == WM_INITDIALOG) {
    ShowSetting(dialog, IDC_BRAMBLE_DEPTH, Depth);
    ShowSetting(dialog, IDC_BRAMBLE_ALL_SETTING_DEPTH, AllSettingDepth);
    ShowSetting(dialog, IDC_BRAMBLE_ALL_SETTING_FOR_WIN_DEPTH, AllSettingForWinDepth);
    return TRUE;  // the system sets the default focus
  }
  if (message == WM_COMMAND && LOWORD(wparam) == IDOK) {
    ConfirmSettings(dialog);
    return TRUE;
  }
  if (message == WM_COMMAND && LOWORD(wparam) == IDCANCEL) {
    EndDialog(dialog, 0);
    return TRUE;
  }
  return FALSE;
}

INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  // Only OK ends it: Esc and the close box send IDCANCEL, which is left alone.
  if (message == WM_COMMAND && LOWORD(wparam) == IDOK) {
    EndDialog(dialog, 1);
    return TRUE;
  }
  return FALSE;
}

int32_t BrambleSetup(HWND window) {
  LoadSettings();
  const INT_PTR result = DialogBoxParamA(BrambleModule, MAKEINTRESOURCEA(IDD_BRAMBLE_SETTINGS),
                                         window, SettingsDialogProc, 0);
  // The dialog ends with 1 only through OK; 0 is Cancel and -1 a dialog that
  // could not be shown: neither confirms anything, so nothing is saved.
  if (result != 1) return 0;
  if (SaveSettings()) return 1;
  return MessageBoxA(window, kSaveFailed, kSettingsErrorCaption, MB_OK | MB_ICONERROR);
}

int32_t BrambleAbout(HWND window) {
  return static_cast<int32_t>(DialogBoxParamA(BrambleModule, MAKEINTRESOURCEA(IDD_BRAMBLE_ABOUT),
                                              window, AboutDialogProc, 0));
}
