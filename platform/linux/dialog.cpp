// The dialog manager of the platforms without Windows: the dialog templates
// of each module, the dialogs that run, and the calls a dialog procedure
// makes.  Every press of a button goes to the procedure as WM_COMMAND, exactly
// as the Windows dialog manager sends it, so the same procedure runs on every
// system; how a person works the dialog is InteractWithDialog's (the terminal
// on Linux, the web page in the browser).
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "encoding/shift_jis.h"
#include "platform/linux/dialog_template.h"
#include "platform/linux/running_dialog.h"
#include "platform/windows_api.h"

namespace {

using platform::RunningDialog;

struct ModuleTemplates {
  HINSTANCE module;
  const platform::DialogTemplate* templates;
  int count;
};

constexpr int kMaxModules = 16;
ModuleTemplates registered_modules[kMaxModules];
int registered_module_count = 0;

// The dialogs that run now, innermost last (a procedure may open another).
std::vector<RunningDialog*> running_dialogs;

const platform::DialogTemplate* FindTemplate(HINSTANCE module, int id) {
  for (int m = 0; m < registered_module_count; ++m) {
    if (registered_modules[m].module != module) continue;
    for (int t = 0; t < registered_modules[m].count; ++t) {
      if (registered_modules[m].templates[t].id == id) return &registered_modules[m].templates[t];
    }
  }
  return nullptr;
}

RunningDialog* FindDialog(HWND handle) {
  for (RunningDialog* dialog : running_dialogs) {
    if (dialog == handle) return dialog;
  }
  return nullptr;
}

}  // namespace

namespace platform {

int FindControl(const RunningDialog& dialog, int id) {
  for (int i = 0; i < dialog.source->control_count; ++i) {
    if (dialog.source->controls[i].id == id) return i;
  }
  return -1;
}

bool IsButton(DialogControlKind kind) { return kind == kPushButton || kind == kDefaultPushButton; }

int DefaultButtonId(const DialogTemplate& source) {
  for (int i = 0; i < source.control_count; ++i) {
    if (source.controls[i].kind == kDefaultPushButton) return source.controls[i].id;
  }
  return IDOK;
}

void SendCommand(RunningDialog* dialog, DLGPROC procedure, int id) {
  procedure(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

void CancelDialog(RunningDialog* dialog, DLGPROC procedure) {
  SendCommand(dialog, procedure, IDCANCEL);
  if (!dialog->ended) {
    dialog->ended = true;
    dialog->result = 0;
  }
}

int AddDialogTemplates(const DialogTemplate* templates, int count) {
  const HINSTANCE module = ModuleOfAddress(templates);
  if (module == nullptr || registered_module_count == kMaxModules) return 0;
  registered_modules[registered_module_count++] = {module, templates, count};
  return 1;
}

}  // namespace platform

INT_PTR DialogBoxParamA(HINSTANCE module, LPCSTR name, HWND, DLGPROC procedure, LPARAM parameter) {
  const uintptr_t id = reinterpret_cast<uintptr_t>(name);
  if (id > 0xffff || procedure == nullptr) return -1;
  const platform::DialogTemplate* source = FindTemplate(module, static_cast<int>(id));
  if (source == nullptr) return -1;

  RunningDialog dialog{source, {}, false, 0};
  for (int i = 0; i < source->control_count; ++i) dialog.texts.push_back(source->controls[i].text);
  running_dialogs.push_back(&dialog);
  procedure(&dialog, WM_INITDIALOG, 0, parameter);
  if (!dialog.ended) platform::InteractWithDialog(&dialog, procedure);
  running_dialogs.pop_back();
  return dialog.result;
}

BOOL EndDialog(HWND handle, INT_PTR result) {
  RunningDialog* dialog = FindDialog(handle);
  if (dialog == nullptr) return FALSE;
  dialog->ended = true;
  dialog->result = result;
  return TRUE;
}

UINT GetDlgItemTextA(HWND handle, int id, LPSTR text, int size) {
  if (text == nullptr || size <= 0) return 0;
  text[0] = '\0';
  const RunningDialog* dialog = FindDialog(handle);
  const int control = dialog ? platform::FindControl(*dialog, id) : -1;
  if (control < 0) return 0;
  const std::string cp932 = encoding::Utf8ToCp932(dialog->texts[control]);
  // Copy whole characters only: a Shift-JIS lead byte takes its trail byte.
  size_t length = 0;
  while (length < cp932.size()) {
    const unsigned char lead = static_cast<unsigned char>(cp932[length]);
    const size_t width = ((lead >= 0x81 && lead <= 0x9f) || (lead >= 0xe0 && lead <= 0xfc)) ? 2 : 1;
    if (length + width > static_cast<size_t>(size - 1) || length + width > cp932.size()) break;
    length += width;
  }
  std::memcpy(text, cp932.data(), length);
  text[length] = '\0';
  return static_cast<UINT>(length);
}

BOOL SetDlgItemTextA(HWND handle, int id, LPCSTR text) {
  RunningDialog* dialog = FindDialog(handle);
  const int control = dialog ? platform::FindControl(*dialog, id) : -1;
  if (control < 0) return FALSE;
  dialog->texts[control] = encoding::Cp932ToUtf8(text ? text : "");
  return TRUE;
}

int wsprintfA(LPSTR out, LPCSTR format, ...) {
  // The Windows formatter writes at most 1024 characters.
  va_list arguments;
  va_start(arguments, format);
  const int length = std::vsnprintf(out, 1025, format, arguments);
  va_end(arguments);
  return length < 0 ? 0 : (length > 1024 ? 1024 : length);
}
