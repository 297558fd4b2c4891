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

#if !defined(_WIN32)
// The registry (platform/linux/registry.cpp): HKEY_CURRENT_USER lives in small
// text files under $XDG_CONFIG_HOME (default ~/.config), one file per key.
typedef int32_t LONG;
typedef LONG LSTATUS;
typedef unsigned char BYTE;
typedef DWORD* LPDWORD;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef struct RegistryKey* HKEY;
typedef HKEY* PHKEY;

#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000001u)))

#define ERROR_SUCCESS 0
#define ERROR_FILE_NOT_FOUND 2
#define ERROR_ACCESS_DENIED 5
#define ERROR_INVALID_HANDLE 6
#define ERROR_INVALID_PARAMETER 87
#define ERROR_MORE_DATA 234
#define ERROR_BADKEY 1010

#define REG_NONE 0
#define REG_SZ 1
#define REG_BINARY 3
#define REG_DWORD 4

LSTATUS RegOpenKeyA(HKEY parent, LPCSTR path, PHKEY key);
LSTATUS RegCreateKeyA(HKEY parent, LPCSTR path, PHKEY key);
LSTATUS RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, BYTE* data,
                         LPDWORD size);
LSTATUS RegSetValueExA(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data,
                       DWORD size);
LSTATUS RegCloseKey(HKEY key);
#endif

#if !defined(_WIN32)
// Modal dialogs from the module's dialog templates, run on the terminal
// (platform/linux/dialog.cpp).  Texts cross these calls in Shift-JIS.
typedef INT_PTR(CALLBACK* DLGPROC)(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

#define WM_INITDIALOG 0x0110u
#define WM_COMMAND 0x0111u
#define BN_CLICKED 0

#define LOWORD(value) (static_cast<uint16_t>(static_cast<uintptr_t>(value) & 0xffffu))
#define HIWORD(value) (static_cast<uint16_t>((static_cast<uintptr_t>(value) >> 16) & 0xffffu))
#define MAKEWPARAM(low, high) \
  (static_cast<WPARAM>((static_cast<uint32_t>(high) << 16) | static_cast<uint16_t>(low)))
#define MAKEINTRESOURCEA(id) \
  (reinterpret_cast<LPSTR>(static_cast<uintptr_t>(static_cast<uint16_t>(id))))

// Runs the dialog `name` (a MAKEINTRESOURCEA id) of `module` until its
// procedure calls EndDialog, and returns the value given there; -1 when the
// module has no such template.  Without a terminal the dialog is cancelled.
INT_PTR DialogBoxParamA(HINSTANCE module, LPCSTR name, HWND owner, DLGPROC procedure,
                        LPARAM parameter);
BOOL EndDialog(HWND dialog, INT_PTR result);
UINT GetDlgItemTextA(HWND dialog, int id, LPSTR text, int size);
BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text);
// printf-style formatting into `out`, which holds at least 1025 bytes.
int wsprintfA(LPSTR out, LPCSTR format, ...) __attribute__((format(printf, 2, 3)));
#endif
