// Modal dialogs in the browser.  A module runs to the end of each call, so the
// page cannot be asked while a dialog is open: it works the dialog ahead of the
// call, as a list of steps (each: the fields it types, then the button it
// presses) that the module's nextDialogStep hook hands out one at a time.
// Before each step and at the end the dialog is shown to the dialogShown hook
// (its caption and every control's kind, id and text, in UTF-8), so that the
// page can draw it.  When the steps run out the dialog is cancelled, as on a
// Linux host without a terminal.
#include <emscripten.h>

#include "platform/linux/running_dialog.h"

namespace {

// clang-format off
EM_JS(void, StartShowingDialog, (const char* caption), {
  Module.shownDialog = { caption: UTF8ToString(caption), controls: [] };
});

EM_JS(void, ShowControl, (int kind, int id, const char* text), {
  const kinds = ["button", "default-button", "group", "label", "field"];
  Module.shownDialog.controls.push({ kind: kinds[kind], id: id, text: UTF8ToString(text) });
});

EM_JS(void, FinishShowingDialog, (), {
  if (Module.dialogShown) Module.dialogShown(Module.shownDialog);
});

// The button of the next step (its fields kept for FieldOfStep), or 0 when
// there are no more steps.
EM_JS(int, NextStepPress, (), {
  const step = Module.nextDialogStep ? Module.nextDialogStep() : null;
  Module.currentDialogStep = step || null;
  return step ? step.press | 0 : 0;
});

// Copies the text the current step types into field `id` (UTF-8, cut to
// `size` - 1 bytes); 0 when the step leaves that field alone.
EM_JS(int, FieldOfStep, (int id, char* out, int size), {
  const step = Module.currentDialogStep;
  if (!step || !step.fields || !(id in step.fields)) return 0;
  const bytes = new TextEncoder().encode(String(step.fields[id]));
  const length = Math.min(bytes.length, size - 1);
  HEAPU8.set(bytes.subarray(0, length), out);
  HEAPU8[out + length] = 0;
  return 1;
});
// clang-format on

void Show(const platform::RunningDialog& dialog) {
  const platform::DialogTemplate& source = *dialog.source;
  StartShowingDialog(source.caption);
  for (int i = 0; i < source.control_count; ++i) {
    ShowControl(source.controls[i].kind, source.controls[i].id, dialog.texts[i].c_str());
  }
  FinishShowingDialog();
}

}  // namespace

namespace platform {

void InteractWithDialog(RunningDialog* dialog, DLGPROC procedure) {
  char text[512];
  while (!dialog->ended) {
    Show(*dialog);
    const int press = NextStepPress();
    if (press == 0) {
      CancelDialog(dialog, procedure);
      break;
    }
    for (int i = 0; i < dialog->source->control_count; ++i) {
      const DialogControl& control = dialog->source->controls[i];
      if (control.kind == kEditBox && FieldOfStep(control.id, text, sizeof text)) {
        dialog->texts[i] = text;
      }
    }
    SendCommand(dialog, procedure, press);
  }
  Show(*dialog);
}

}  // namespace platform
