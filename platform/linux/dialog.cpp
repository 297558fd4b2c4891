// Modal dialogs on Linux: the dialog template is shown on the terminal and the
// user edits its fields and presses its buttons by number, one line at a
// time; every press goes to the dialog procedure as WM_COMMAND, exactly as
// the Windows dialog manager sends it, so the same procedure runs on both
// systems.
//
//   == 設定 - Bramble ==
//     基本設定
//       探索する深さ [5] (1)
//       ...
//     (4) <OK>  (5) [ｷｬﾝｾﾙ]
//   number = edit a field or press a button, Enter = OK, Esc = cancel >
//
// Enter presses the default button and Esc sends IDCANCEL, as the keys do on
// Windows.  Without a terminal, or when it closes, the dialog gets IDCANCEL;
// if its procedure does not end it then, it ends with 0.
#include <dlfcn.h>
#include <strings.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "encoding/shift_jis.h"
#include "platform/linux/dialog_template.h"
#include "platform/linux/terminal.h"
#include "platform/windows_api.h"

namespace {

struct ModuleTemplates {
  HINSTANCE module;
  const platform::DialogTemplate* templates;
  int count;
};

constexpr int kMaxModules = 16;
ModuleTemplates registered_modules[kMaxModules];
int registered_module_count = 0;

// A dialog while it runs; its HWND is the address of this record.
struct RunningDialog {
  const platform::DialogTemplate* source;
  std::vector<std::string> texts;  // UTF-8, one per control of the template
  bool ended;
  INT_PTR result;
};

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

int FindControl(const RunningDialog& dialog, int id) {
  for (int i = 0; i < dialog.source->control_count; ++i) {
    if (dialog.source->controls[i].id == id) return i;
  }
  return -1;
}

bool IsButton(platform::DialogControlKind kind) {
  return kind == platform::kPushButton || kind == platform::kDefaultPushButton;
}

// The controls that a number selects: the edit boxes, then the buttons, each
// in template order.
std::vector<int> NumberedControls(const platform::DialogTemplate& source) {
  std::vector<int> numbered;
  for (int i = 0; i < source.control_count; ++i) {
    if (source.controls[i].kind == platform::kEditBox) numbered.push_back(i);
  }
  for (int i = 0; i < source.control_count; ++i) {
    if (IsButton(source.controls[i].kind)) numbered.push_back(i);
  }
  return numbered;
}

// "(n)": the number that selects `control`.
std::string NumberOf(const std::vector<int>& numbered, int control) {
  char text[32] = "";
  for (size_t n = 0; n < numbered.size(); ++n) {
    if (numbered[n] == control) std::snprintf(text, sizeof text, "(%zu)", n + 1);
  }
  return text;
}

// Controls that lie inside a group box are shown indented below its title.
bool InsideGroupBox(const platform::DialogTemplate& source,
                    const platform::DialogControl& control) {
  for (int i = 0; i < source.control_count; ++i) {
    const platform::DialogControl& box = source.controls[i];
    if (box.kind != platform::kGroupBox || &box == &control) continue;
    if (control.x >= box.x && control.y >= box.y &&
        control.x + control.width <= box.x + box.width &&
        control.y + control.height <= box.y + box.height) {
      return true;
    }
  }
  return false;
}

int DefaultButtonId(const platform::DialogTemplate& source) {
  for (int i = 0; i < source.control_count; ++i) {
    if (source.controls[i].kind == platform::kDefaultPushButton) return source.controls[i].id;
  }
  return IDOK;
}

std::string Render(const RunningDialog& dialog) {
  const platform::DialogTemplate& source = *dialog.source;
  const std::vector<int> numbered = NumberedControls(source);
  std::string screen = std::string("\n== ") + source.caption + " ==\n";
  std::string buttons;
  for (int i = 0; i < source.control_count; ++i) {
    const platform::DialogControl& control = source.controls[i];
    const std::string& text = dialog.texts[i];
    const std::string indent = InsideGroupBox(source, control) ? "    " : "  ";
    const std::string number = NumberOf(numbered, i);
    switch (control.kind) {
      case platform::kPushButton:
      case platform::kDefaultPushButton:
        buttons +=
            "  " + number +
            (control.kind == platform::kDefaultPushButton ? " <" + text + ">" : " [" + text + "]");
        break;
      case platform::kGroupBox:
        screen += "  " + text + "\n";
        break;
      case platform::kStaticText:
        screen += indent + text;
        // A label and the edit box after it share a line.
        if (i + 1 < source.control_count && source.controls[i + 1].kind == platform::kEditBox) {
          screen += " [" + dialog.texts[i + 1] + "] " + NumberOf(numbered, i + 1);
          ++i;
        }
        screen += "\n";
        break;
      case platform::kEditBox:
        screen += indent + "[" + text + "] " + number + "\n";
        break;
    }
  }
  screen += buttons + "\n";
  const int default_control = FindControl(dialog, DefaultButtonId(source));
  bool has_fields = false;
  for (int i = 0; i < source.control_count; ++i)
    has_fields |= source.controls[i].kind == platform::kEditBox;
  screen +=
      std::string(has_fields ? "number = edit a field or press a button"
                             : "number = press a button") +
      ", Enter = " + (default_control >= 0 ? dialog.texts[default_control] : std::string("OK")) +
      ", Esc = cancel > ";
  return screen;
}

void SendCommand(RunningDialog* dialog, DLGPROC procedure, int id) {
  procedure(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

// Esc, the close box, or no user at all: IDCANCEL, and the end if the
// procedure keeps the dialog open.
void Cancel(RunningDialog* dialog, DLGPROC procedure) {
  SendCommand(dialog, procedure, IDCANCEL);
  if (!dialog->ended) {
    dialog->ended = true;
    dialog->result = 0;
  }
}

bool IsEscape(const char* line) {
  return std::strcmp(line, "\x1b") == 0 || strcasecmp(line, "esc") == 0;
}

// Reads a number 1..count from the whole line; 0 otherwise.
int ReadChoice(const char* line, int count) {
  char* end = nullptr;
  const long value = std::strtol(line, &end, 10);
  if (end == line || *end != '\0' || value < 1 || value > count) return 0;
  return static_cast<int>(value);
}

void Interact(RunningDialog* dialog, DLGPROC procedure, const platform::Terminal& terminal) {
  const std::vector<int> numbered = NumberedControls(*dialog->source);
  char line[512];
  while (!dialog->ended) {
    platform::WriteTerminal(terminal, Render(*dialog).c_str());
    if (!platform::ReadTerminalLine(terminal, line, sizeof line)) {
      Cancel(dialog, procedure);
      return;
    }
    if (line[0] == '\0') {
      SendCommand(dialog, procedure, DefaultButtonId(*dialog->source));
    } else if (IsEscape(line)) {
      SendCommand(dialog, procedure, IDCANCEL);
    } else if (const int choice = ReadChoice(line, static_cast<int>(numbered.size()))) {
      const int index = numbered[choice - 1];
      const platform::DialogControl& control = dialog->source->controls[index];
      if (IsButton(control.kind)) {
        SendCommand(dialog, procedure, control.id);
        continue;
      }
      // An edit box: the line typed replaces its text; an empty line keeps it.
      const std::string label =
          index > 0 && dialog->source->controls[index - 1].kind == platform::kStaticText
              ? dialog->texts[index - 1] + " "
              : std::string();
      platform::WriteTerminal(terminal,
                              (label + "[" + dialog->texts[index] + "] new value > ").c_str());
      if (!platform::ReadTerminalLine(terminal, line, sizeof line)) {
        Cancel(dialog, procedure);
        return;
      }
      if (line[0] != '\0') dialog->texts[index] = line;
    } else {
      platform::WriteTerminal(terminal, "?\n");
    }
  }
}

}  // namespace

namespace platform {

int AddDialogTemplates(const DialogTemplate* templates, int count) {
  Dl_info info;
  if (dladdr(templates, &info) == 0 || registered_module_count == kMaxModules) return 0;
  registered_modules[registered_module_count++] = {info.dli_fbase, templates, count};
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
  if (!dialog.ended) {
    platform::Terminal terminal;
    if (platform::OpenTerminal(&terminal)) {
      Interact(&dialog, procedure, terminal);
      platform::WriteTerminal(terminal, "\n");
      platform::CloseTerminal(&terminal);
    } else {
      Cancel(&dialog, procedure);
    }
  }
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
  const int control = dialog ? FindControl(*dialog, id) : -1;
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
  const int control = dialog ? FindControl(*dialog, id) : -1;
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
