// Dialogs and message boxes worked by the host's script (dialog_script.h):
// the steps are read one at a time from the descriptor that
// REVERSI_DIALOG_SCRIPT names, and what the dialog shows is written back to
// it.  Every press goes to the dialog procedure as WM_COMMAND, as a person's
// would.
#include "platform/linux/dialog_script.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "encoding/shift_jis.h"
#include "platform/linux/running_dialog.h"

namespace {

using platform::RunningDialog;

// The descriptor of the script, or -1 when none is given.
int ScriptChannel() {
  const char* text = std::getenv(platform::kDialogScriptVariable);
  if (!text || !*text) return -1;
  char* end = nullptr;
  const long fd = std::strtol(text, &end, 10);
  return *end == '\0' && fd >= 0 && fd < 65536 ? static_cast<int>(fd) : -1;
}

void Write(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t written = write(fd, text.data() + done, text.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    done += static_cast<size_t>(written);
  }
}

// One line without its end; false at the end of the script.
bool ReadLine(int fd, std::string* line) {
  line->clear();
  for (;;) {
    char c;
    const ssize_t got = read(fd, &c, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return !line->empty();
    if (c == '\n') return true;
    *line += c;
  }
}

void Show(int fd, const RunningDialog& dialog) {
  const platform::DialogTemplate& source = *dialog.source;
  std::string text = platform::ScriptLine({"dialog", source.caption});
  for (int i = 0; i < source.control_count; ++i) {
    const platform::DialogControl& control = source.controls[i];
    text += platform::ScriptLine({"control", platform::kScriptControlKinds[control.kind],
                                  std::to_string(control.id), dialog.texts[i]});
  }
  Write(fd, text);
}

// Types the next step's fields into `dialog`; the button it presses, or 0
// when the steps have run out.
int NextStep(int fd, RunningDialog* dialog) {
  std::string line;
  while (ReadLine(fd, &line)) {
    const std::vector<std::string> fields = platform::ScriptFields(line);
    if (fields.size() == 2 && fields[0] == "press") return std::atoi(fields[1].c_str());
    if (fields.size() != 3 || fields[0] != "field") continue;
    const int control = platform::FindControl(*dialog, std::atoi(fields[1].c_str()));
    if (control >= 0 && dialog->source->controls[control].kind == platform::kEditBox) {
      dialog->texts[control] = fields[2];
    }
  }
  return 0;
}

}  // namespace

namespace platform {

bool DialogScriptGiven() { return ScriptChannel() >= 0; }

void WorkDialogByScript(RunningDialog* dialog, DLGPROC procedure) {
  const int fd = ScriptChannel();
  while (!dialog->ended) {
    Show(fd, *dialog);
    const int press = NextStep(fd, dialog);
    if (press == 0) {
      CancelDialog(dialog, procedure);
      break;
    }
    SendCommand(dialog, procedure, press);
  }
  Show(fd, *dialog);
}

void ShowMessageByScript(const char* caption, const char* text) {
  Write(ScriptChannel(), ScriptLine({"message", encoding::Cp932ToUtf8(caption ? caption : ""),
                                     encoding::Cp932ToUtf8(text ? text : "")}));
}

}  // namespace platform
