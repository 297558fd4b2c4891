/*
 * Asks the Windows API afresh at each call, with no state kept between calls.
 */
#include <windows.h>

#include "host/system/this_process.h"

namespace host {

long ThisProcessId() { return static_cast<long>(GetCurrentProcessId()); }

std::string HostName() {
  char name[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD size = sizeof name;
  if (!GetComputerNameA(name, &size)) return "";
  return std::string(name, size);
}

bool ProcessRunning(long id) {
  if (id <= 0) return true;
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(id));
  // OpenProcess reports an id that no process has as an invalid parameter; another error, such as
  // access denied, leaves the process counted as running.
  if (!process) return GetLastError() != ERROR_INVALID_PARAMETER;
  // A process handle is signalled once its process ends, so a wait of zero times out only while it
  // runs.
  const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  CloseHandle(process);
  return running;
}

}  // namespace host
