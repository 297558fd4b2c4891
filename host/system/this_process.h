#pragma once
// This process and its machine, as a records folder's marker names them, and
// whether the process a marker names still runs.
#include <string>

namespace host {

long ThisProcessId();

// The machine's name ("" when it cannot be told).
std::string HostName();

// Whether process `id` runs on this machine; true when that cannot be told
// (a process of another user), so that only a process surely gone is
// taken for gone.
bool ProcessRunning(long id);

}  // namespace host
