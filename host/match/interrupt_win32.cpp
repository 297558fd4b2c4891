// Ctrl-C on Windows: a console control handler, run by the system in a
// thread of its own.  Child processes have no console (CREATE_NO_WINDOW), so
// only the host sees it, as a terminal's SIGINT reaches only its foreground
// group.
#include <windows.h>

#include <atomic>

#include "host/match/interrupt.h"

namespace host {

namespace {

std::atomic<bool> caught{false};

BOOL WINAPI OnControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  if (caught.exchange(true)) return FALSE;  // the second one ends the program
  return TRUE;
}

}  // namespace

InterruptCatcher::InterruptCatcher() {
  caught = false;
  SetConsoleCtrlHandler(OnControl, TRUE);
}

InterruptCatcher::~InterruptCatcher() {
  SetConsoleCtrlHandler(OnControl, FALSE);
  caught = false;
}

bool InterruptCatcher::Caught() { return caught; }

}  // namespace host
