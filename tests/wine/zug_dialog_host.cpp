// A zug host for the dialog tests: loads a plug-in, opens its main window and
// calls the named exports in order, with that window as the owner, printing
// each result.
//
//   zug_dialog_host PLUGIN STEP...     STEP: init | setup | about
//
// Prints "zug_setup 1" and the like, one line per step.  Fails (exit 1) when
// the plug-in or an export that a step needs is missing.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "zug/zug_interface.h"

namespace {

LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcA(window, message, wparam, lparam);
}

HWND OpenMainWindow() {
  WNDCLASSA window_class = {};
  window_class.lpfnWndProc = HostWindowProc;
  window_class.hInstance = GetModuleHandleA(nullptr);
  window_class.hCursor = LoadCursor(nullptr, IDC_ARROW);
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  window_class.lpszClassName = "ZugDialogHost";
  RegisterClassA(&window_class);
  return CreateWindowExA(0, "ZugDialogHost", "Zug dialog host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                         0, 240, 120, nullptr, nullptr, window_class.hInstance, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: zug_dialog_host PLUGIN init|setup|about...\n");
    return 2;
  }
  HMODULE plugin = LoadLibraryA(argv[1]);
  if (!plugin) {
    std::fprintf(stderr, "cannot load %s (error %lu)\n", argv[1], GetLastError());
    return 1;
  }
  HWND window = OpenMainWindow();
  if (!window) {
    std::fprintf(stderr, "cannot open the main window\n");
    return 1;
  }
  for (int i = 2; i < argc; ++i) {
    const char* step = argv[i];
    const char* name = std::strcmp(step, "init") == 0    ? "zug_init"
                       : std::strcmp(step, "setup") == 0 ? "zug_setup"
                       : std::strcmp(step, "about") == 0 ? "zug_about"
                                                         : nullptr;
    FARPROC function = name ? GetProcAddress(plugin, name) : nullptr;
    if (!function) {
      std::fprintf(stderr, "%s: no such export\n", name ? name : step);
      return 1;
    }
    int32_t result;
    if (std::strcmp(step, "init") == 0) {
      result = reinterpret_cast<ZugInitFunction>(function)(0);
    } else if (std::strcmp(step, "setup") == 0) {
      result = reinterpret_cast<ZugSetupFunction>(function)(window);
    } else {
      result = reinterpret_cast<ZugAboutFunction>(function)(window);
    }
    std::printf("%s %d\n", name, static_cast<int>(result));
    std::fflush(stdout);
  }
  DestroyWindow(window);
  FreeLibrary(plugin);
  return 0;
}
