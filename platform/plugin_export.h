#pragma once
// How a plug-in export is declared on each system.
//
// Windows: exported from the DLL in the standard calling convention for
// exported functions (stdcall on i686; the build strips the @N decoration).
// Linux: a default-visibility C symbol; everything else stays hidden.
#if defined(_WIN32)
#define PLUGIN_EXPORT extern "C" __declspec(dllexport)
#define PLUGIN_CALL __stdcall
#else
#define PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))
#define PLUGIN_CALL
#endif
