#pragma once
// The Windows API as the engines use it.  Windows builds get the real
// <windows.h>; on Linux the platform layer declares the few types and calls
// the engines need and implements them itself (see platform/linux/).
#if defined(_WIN32)
#include <windows.h>
#else
#include <cstdint>

typedef int BOOL;
typedef unsigned int UINT;
typedef uint32_t DWORD;
typedef void* LPVOID;
typedef void* HWND;
typedef void* HINSTANCE;
typedef HINSTANCE HMODULE;
typedef intptr_t INT_PTR;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;

#define WINAPI
#define CALLBACK

// Notifications of the library entry point.
#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3
#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif
#endif

#if !defined(_WIN32)
// Message boxes: the styles and results the engines use.
#define MB_OK 0x00000000u
#define MB_ICONERROR 0x00000010u
#define MB_ICONINFORMATION 0x00000040u
#define IDOK 1
#define IDCANCEL 2

// Shows `text` under `caption` (both Shift-JIS) on the controlling terminal
// and waits for Enter; with no terminal it returns IDOK at once.
int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type);
#endif
