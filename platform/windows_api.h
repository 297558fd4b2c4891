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
#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif
#endif
