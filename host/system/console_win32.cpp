#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "host/system/console.h"

namespace host {

void PrepareStandardStreams() {
  SetConsoleOutputCP(CP_UTF8);
  SetConsoleCP(CP_UTF8);
  // Text mode would write "\r\n" for every "\n".  Standard input stays in
  // text mode: a "\r\n" from a Windows peer reads as "\n".
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

bool IsTerminal(int fd) {
  // _isatty says yes for every character device, the NUL device too; only a
  // console has a console mode.
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

void IgnoreBrokenPipes() {}

bool DialogsCanBeShown() { return true; }

}  // namespace host
