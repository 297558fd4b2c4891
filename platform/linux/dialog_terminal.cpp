// Modal dialogs on the Linux terminal: the dialog template is shown and the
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
#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/linux/running_dialog.h"
#include "platform/linux/terminal.h"

namespace {

using platform::RunningDialog;

// The controls that a number selects: the edit boxes, then the buttons, each
// in template order.
std::vector<int> NumberedControls(const platform::DialogTemplate& source) {
  std::vector<int> numbered;
  for (int i = 0; i < source.control_count; ++i) {
    if (source.controls[i].kind == platform::kEditBox) numbered.push_back(i);
  }
  for (int i = 0; i < source.control_count; ++i) {
    if (platform::IsButton(source.controls[i].kind)) numbered.push_back(i);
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
  const int default_control = platform::FindControl(dialog, platform::DefaultButtonId(source));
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
      platform::CancelDialog(dialog, procedure);
      return;
    }
    if (line[0] == '\0') {
      platform::SendCommand(dialog, procedure, platform::DefaultButtonId(*dialog->source));
    } else if (IsEscape(line)) {
      platform::SendCommand(dialog, procedure, IDCANCEL);
    } else if (const int choice = ReadChoice(line, static_cast<int>(numbered.size()))) {
      const int index = numbered[choice - 1];
      const platform::DialogControl& control = dialog->source->controls[index];
      if (platform::IsButton(control.kind)) {
        platform::SendCommand(dialog, procedure, control.id);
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
        platform::CancelDialog(dialog, procedure);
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

void InteractWithDialog(RunningDialog* dialog, DLGPROC procedure) {
  if (DialogScriptGiven()) {
    WorkDialogByScript(dialog, procedure);
    return;
  }
  Terminal terminal;
  if (!OpenTerminal(&terminal)) {
    CancelDialog(dialog, procedure);
    return;
  }
  Interact(dialog, procedure, terminal);
  WriteTerminal(terminal, "\n");
  CloseTerminal(&terminal);
}

}  // namespace platform
