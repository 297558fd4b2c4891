// Library entry point of the Rvs plug-ins: success for every notification,
// nothing else.  Linux needs no entry point.
#if defined(_WIN32)
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
#endif
