// MessageBoxA in the browser: the caption and text (Shift-JIS bytes) go to the
// module's showMessageBox hook, which the engine worker hands to the page; the
// box's only button is OK.  Without a hook the box is dismissed at once.
#include <emscripten.h>

#include "platform/windows_api.h"

namespace {

// clang-format off
EM_JS(void, ShowMessageBoxInPage, (const char* caption, const char* text, unsigned type), {
  const bytes = (address) => {
    let end = address;
    while (HEAPU8[end]) ++end;
    return HEAPU8.slice(address, end);
  };
  if (Module.showMessageBox) Module.showMessageBox(bytes(caption), bytes(text), type);
});
// clang-format on

}  // namespace

int MessageBoxA(HWND, const char* text, const char* caption, UINT type) {
  ShowMessageBoxInPage(caption ? caption : "", text ? text : "", type);
  return IDOK;
}
