#pragma once
// Dialog templates on Linux, where a library has no resource section: the
// build generates a source file from the resource script (rc_dialogs.py) that
// holds the templates as these tables and registers them with the module it
// is linked into, so DialogBoxParamA finds them by module handle and id just
// as Windows finds the DIALOG resources of a DLL.
#include <cstdint>

namespace platform {

enum DialogControlKind {
  kPushButton,
  kDefaultPushButton,
  kGroupBox,
  kStaticText,
  kEditBox,
};

struct DialogControl {
  DialogControlKind kind;
  int id;                   // -1 for controls without an id
  const char* text;         // UTF-8
  int x, y, width, height;  // dialog units
  uint32_t style;
};

struct DialogTemplate {
  int id;
  const char* caption;  // UTF-8
  const char* font;     // UTF-8
  int point_size;
  int x, y, width, height;
  uint32_t style;
  const DialogControl* controls;
  int control_count;
};

// Adds `templates` to the resources of the module (library or program) whose
// image holds them.  Returns 1, or 0 when no module holds that address or the
// table of modules is full.
int AddDialogTemplates(const DialogTemplate* templates, int count);

// Registers a module's templates when the module is loaded.
struct DialogTemplateRegistration {
  DialogTemplateRegistration(const DialogTemplate* templates, int count) {
    AddDialogTemplates(templates, count);
  }
};

}  // namespace platform
