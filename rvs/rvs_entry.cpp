// Library entry point of the Rvs plug-ins: success for every notification,
// nothing else.
#include "platform/windows_api.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
