// The sandbox on Windows is the job object the host puts a plug-in worker in
// (child_process_win32.cpp): one active process, its memory limited, killed
// when the host's handle closes.  Here the worker only reads back what holds.
#include <windows.h>

#include "host/process/sandbox.h"

namespace host {

std::string EnterSandbox(const SandboxPolicy& policy, const SandboxTarget&) {
  if (!policy.on) return "off (--sandbox off)";
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  if (!QueryInformationJobObject(nullptr, JobObjectExtendedLimitInformation, &limits, sizeof limits,
                                 nullptr)) {
    return "not given by this system: a job object";
  }
  const DWORD flags = limits.BasicLimitInformation.LimitFlags;
  std::string text = "job object";
  if (flags & JOB_OBJECT_LIMIT_ACTIVE_PROCESS)
    text += " (" + std::to_string(limits.BasicLimitInformation.ActiveProcessLimit) + " process)";
  if (flags & JOB_OBJECT_LIMIT_PROCESS_MEMORY)
    text += ", memory " + DescribeBytes(limits.ProcessMemoryLimit);
  else
    text += ", memory not limited";
  if (flags & JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE) text += ", killed with the host";
  // Privileges left (a restricted token keeps only SeChangeNotifyPrivilege).
  HANDLE token = nullptr;
  if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
    DWORD size = 0;
    GetTokenInformation(token, TokenPrivileges, nullptr, 0, &size);
    std::string buffer(size, '\0');
    if (size && GetTokenInformation(token, TokenPrivileges, buffer.data(), size, &size)) {
      const auto* privileges = reinterpret_cast<const TOKEN_PRIVILEGES*>(buffer.data());
      text += privileges->PrivilegeCount <= 1 ? ", no privileges" : ", the user's privileges";
    }
    CloseHandle(token);
  }
  return text;
}

}  // namespace host
