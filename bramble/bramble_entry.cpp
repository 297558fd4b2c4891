// Library entry point: keep the module handle, answer success to everything.
#include "bramble/bramble_module.h"

HINSTANCE BrambleModule = nullptr;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) BrambleModule = instance;
  return TRUE;
}
