// Child processes on Windows: CreateProcessW over anonymous pipes.
//
// Each child runs in a job object of its own that kills on close: Stop and
// Kill end it and everything it started, and so does the end of the host in
// any way, since the system closes the host's handles then.  A child is
// started suspended and put in its job before it runs a single instruction,
// so nothing it starts escapes.  Children have no console window
// (CREATE_NO_WINDOW): none flashes up, and Ctrl-C in the host's console
// reaches the host alone.
//
// A worker finds its channel in REVERSI_WORKER_CHANNEL: the values of the
// two inherited pipe handles ("READ,WRITE"), the same in the child.
#include <windows.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cwchar>
#include <mutex>

#include "host/process/child_process.h"
#include "host/system/system_error.h"
#include "host/system/wide_text.h"

namespace host {

namespace {

constexpr wchar_t kChannelVariable[] = L"REVERSI_WORKER_CHANNEL";
constexpr size_t kStderrTail = 4096;
// Exit code of what Kill ends (TerminateJobObject needs one).
constexpr UINT kKilledCode = 0xC000013A;
// How a worker ends on abort(): the code the system gives a fast fail, which
// the universal C run-time's abort() uses too.
constexpr UINT kAbortCode = 0xC0000409;

// A copy of our token without its privileges; nullptr where the system
// makes none.
HANDLE RestrictedToken() {
  HANDLE own = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_DUPLICATE | TOKEN_QUERY | TOKEN_ASSIGN_PRIMARY,
                        &own))
    return nullptr;
  HANDLE restricted = nullptr;
  if (!CreateRestrictedToken(own, DISABLE_MAX_PRIVILEGE, 0, nullptr, 0, nullptr, 0, nullptr,
                             &restricted))
    restricted = nullptr;
  CloseHandle(own);
  return restricted;
}

// The worker ends at once with the exception's code: no debugger attached,
// no error report, no dialog box waiting for a click nobody gives.
LONG WINAPI EndOnCrash(EXCEPTION_POINTERS* exception) {
  TerminateProcess(GetCurrentProcess(), exception->ExceptionRecord->ExceptionCode);
  return EXCEPTION_EXECUTE_HANDLER;
}

void EndOnAbort(int) { TerminateProcess(GetCurrentProcess(), kAbortCode); }

// One argument as the C run-time's command-line parser reads it back.
void AppendQuoted(std::wstring* line, const std::wstring& word) {
  if (!line->empty()) *line += L' ';
  if (!word.empty() && word.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    *line += word;
    return;
  }
  *line += L'"';
  size_t backslashes = 0;
  for (const wchar_t c : word) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled, and the quote escaped.
    line->append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    *line += c;
  }
  line->append(backslashes * 2, L'\\');  // before the closing quote
  *line += L'"';
}

void CloseHandleOnce(HANDLE& handle) {
  if (handle && handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  handle = nullptr;
}

// An inheritable copy of one of our handles, for a child's standard stream.
HANDLE InheritableCopy(HANDLE handle) {
  HANDLE copy = nullptr;
  if (!handle || handle == INVALID_HANDLE_VALUE) return nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, TRUE,
                       DUPLICATE_SAME_ACCESS)) {
    return nullptr;
  }
  return copy;
}

HANDLE OpenNullDevice(bool for_writing) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  const HANDLE null =
      CreateFileW(L"NUL", for_writing ? GENERIC_WRITE : GENERIC_READ,
                  FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
  return null == INVALID_HANDLE_VALUE ? nullptr : null;
}

// A pipe whose end `child_end` (0 the reading end, 1 the writing end) is
// inheritable and the other not.
bool MakePipe(HANDLE ends[2], int child_end) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  if (!CreatePipe(&ends[0], &ends[1], &inherit, 0)) return false;
  SetHandleInformation(ends[1 - child_end], HANDLE_FLAG_INHERIT, 0);
  return true;
}

// The host's environment with the worker's channel variable set.
std::wstring WorkerEnvironment(HANDLE read, HANDLE write) {
  std::wstring block;
  if (wchar_t* strings = GetEnvironmentStringsW()) {
    for (const wchar_t* entry = strings; *entry; entry += wcslen(entry) + 1) {
      const std::wstring text(entry);
      const std::wstring prefix = std::wstring(kChannelVariable) + L"=";
      if (_wcsnicmp(text.c_str(), prefix.c_str(), prefix.size()) == 0) continue;
      block += text;
      block += L'\0';
    }
    FreeEnvironmentStringsW(strings);
  }
  block += std::wstring(kChannelVariable) + L"=" +
           std::to_wstring(reinterpret_cast<uintptr_t>(read)) + L"," +
           std::to_wstring(reinterpret_cast<uintptr_t>(write));
  block += L'\0';
  block += L'\0';
  return block;
}

// Only one start at a time: while a child's ends are inheritable, no other
// child may be created, in case the system ignores the handle list.
std::mutex& StartLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

bool ChildProcess::Start(const ChildLaunch& launch, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  Stop(0.0);
  if (launch.program.empty()) return fail("no program named");
  const bool engine = launch.kind == ChildLaunch::Kind::kEngine;

  // to_child: we write, the child reads; from_child: the child writes.
  HANDLE to_child[2] = {nullptr, nullptr};
  HANDLE from_child[2] = {nullptr, nullptr};
  HANDLE err[2] = {nullptr, nullptr};
  HANDLE child_stdin = nullptr, child_stdout = nullptr, child_stderr = nullptr;
  auto close_all = [&] {
    for (HANDLE* h : {&to_child[0], &to_child[1], &from_child[0], &from_child[1], &err[0], &err[1],
                      &child_stdin, &child_stdout, &child_stderr}) {
      CloseHandleOnce(*h);
    }
  };
  std::lock_guard<std::mutex> lock(StartLock());
  if (!MakePipe(to_child, 0) || !MakePipe(from_child, 1) || (engine && !MakePipe(err, 1))) {
    const DWORD code = GetLastError();
    close_all();
    return fail("cannot create a pipe: " + SystemErrorText(code));
  }
  if (engine) {
    child_stdin = to_child[0];
    child_stdout = from_child[1];
    child_stderr = err[1];
    to_child[0] = from_child[1] = err[1] = nullptr;  // owned as the child's streams now
  } else {
    child_stdin = launch.keep_stdin ? InheritableCopy(GetStdHandle(STD_INPUT_HANDLE)) : nullptr;
    if (!child_stdin) child_stdin = OpenNullDevice(false);
    // A plug-in's own printing goes to standard error: the host's standard
    // output may be a protocol channel (nboard, gtp) that stray text corrupts.
    child_stderr = InheritableCopy(GetStdHandle(STD_ERROR_HANDLE));
    if (!child_stderr) child_stderr = OpenNullDevice(true);
    child_stdout = InheritableCopy(child_stderr);
  }

  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = child_stdin;
  startup.StartupInfo.hStdOutput = child_stdout;
  startup.StartupInfo.hStdError = child_stderr;
  // What the child inherits: its standard streams and, for a worker, its
  // channel; nothing else of ours (other children's pipes above all, whose
  // ends would otherwise never see their peer go).
  std::vector<HANDLE> inherited;
  for (HANDLE h : {child_stdin, child_stdout, child_stderr}) {
    if (h && std::find(inherited.begin(), inherited.end(), h) == inherited.end()) {
      inherited.push_back(h);
    }
  }
  if (!engine) {
    inherited.push_back(to_child[0]);
    inherited.push_back(from_child[1]);
  }
  SIZE_T attributes_size = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &attributes_size);
  std::vector<char> attributes(attributes_size);
  auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributes.data());
  bool have_list =
      InitializeProcThreadAttributeList(list, 1, 0, &attributes_size) &&
      UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited.data(),
                                inherited.size() * sizeof(HANDLE), nullptr, nullptr);
  if (have_list) startup.lpAttributeList = list;

  // The program's own name first, as every C run-time expects; an engine
  // without a folder is looked up as the system does (its folder, the
  // current one, the system's, then PATH; ".exe" may be left out).
  std::wstring command_line;
  const std::wstring program = WideFromUtf8(launch.program);
  AppendQuoted(&command_line, engine ? program : L"reversi-worker");
  for (const std::string& argument : launch.arguments)
    AppendQuoted(&command_line, WideFromUtf8(argument));
  std::wstring environment;
  DWORD flags = CREATE_SUSPENDED | CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT;
  if (have_list) flags |= EXTENDED_STARTUPINFO_PRESENT;
  if (!engine) environment = WorkerEnvironment(to_child[0], from_child[1]);
  const std::wstring directory = WideFromUtf8(launch.directory);
  // A plug-in worker runs with none of the user's privileges, where the
  // system makes such a token (the registry and the user's files stay as
  // they are to it: no lower integrity level, which Bramble's settings
  // under HKEY_CURRENT_USER could not take).
  const bool sandboxed = launch.sandboxed && !engine;
  HANDLE token = sandboxed ? RestrictedToken() : nullptr;
  PROCESS_INFORMATION info{};
  BOOL started = FALSE;
  DWORD start_error = 0;
  // A busy system may fail a creation for no fault of the program's
  // (ERROR_INTERNAL_ERROR, seen under wine with many processes starting):
  // nothing was created, so trying again a few times is safe.
  for (int attempt = 0; attempt < 4; ++attempt) {
    if (attempt > 0) Sleep(50 * attempt);
    if (token) {
      started = CreateProcessAsUserW(token, program.c_str(), command_line.data(), nullptr, nullptr,
                                     TRUE, flags, environment.data(),
                                     directory.empty() ? nullptr : directory.c_str(),
                                     &startup.StartupInfo, &info);
    } else {
      started = CreateProcessW(engine ? nullptr : program.c_str(), command_line.data(), nullptr,
                               nullptr, TRUE, flags, engine ? nullptr : environment.data(),
                               directory.empty() ? nullptr : directory.c_str(),
                               &startup.StartupInfo, &info);
    }
    start_error = GetLastError();
    if (!started && token && start_error != ERROR_INTERNAL_ERROR) {
      // A system that makes the token but cannot start a process with it.
      CloseHandle(token);
      token = nullptr;
      continue;
    }
    if (started || start_error != ERROR_INTERNAL_ERROR) break;
  }
  if (have_list) DeleteProcThreadAttributeList(list);
  if (token) CloseHandle(token);
  // The child has its own copies now.
  CloseHandleOnce(child_stdin);
  CloseHandleOnce(child_stdout);
  CloseHandleOnce(child_stderr);
  if (!engine) {
    CloseHandleOnce(to_child[0]);
    CloseHandleOnce(from_child[1]);
  }
  if (!started) {
    close_all();
    return fail((engine ? "cannot run " : "cannot start ") + launch.program + ": " +
                SystemErrorText(start_error));
  }

  // The job, before the child runs: kill on close, and no breaking away.
  job_ = CreateJobObjectW(nullptr, nullptr);
  if (job_) {
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (sandboxed) {
      // A plug-in's sandbox: it starts no process, and its memory is bounded.
      limits.BasicLimitInformation.LimitFlags |= JOB_OBJECT_LIMIT_ACTIVE_PROCESS;
      limits.BasicLimitInformation.ActiveProcessLimit = 1;
      if (launch.memory_limit) {
        limits.BasicLimitInformation.LimitFlags |= JOB_OBJECT_LIMIT_PROCESS_MEMORY;
        limits.ProcessMemoryLimit = static_cast<SIZE_T>(*launch.memory_limit);
      }
    }
    if (!SetInformationJobObject(job_, JobObjectExtendedLimitInformation, &limits, sizeof limits) ||
        !AssignProcessToJobObject(job_, info.hProcess)) {
      // A system without nested jobs: the child stays in the job we are in,
      // which ends with whoever started us.
      CloseHandleOnce(job_);
    }
  }
  ResumeThread(info.hThread);
  CloseHandle(info.hThread);

  process_ = info.hProcess;
  running_ = true;
  kind_ = launch.kind;
  exit_description_.reset();
  stderr_tail_.clear();
  channel_ = Channel(from_child[0], to_child[1]);
  stderr_ = err[0];
  return true;
}

void ChildProcess::ReadStderr() {
  HANDLE pipe = static_cast<HANDLE>(stderr_);
  while (pipe) {
    DWORD available = 0;
    if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) {
      CloseHandleOnce(pipe);  // the program closed it (or ended)
      break;
    }
    if (available == 0) break;  // all read for now
    char chunk[4096];
    DWORD got = 0;
    if (!ReadFile(pipe, chunk, std::min<DWORD>(available, sizeof chunk), &got, nullptr)) {
      CloseHandleOnce(pipe);
      break;
    }
    stderr_tail_.append(chunk, got);
    if (stderr_tail_.size() > kStderrTail) {
      stderr_tail_.erase(0, stderr_tail_.size() - kStderrTail);
    }
  }
  stderr_ = pipe;
}

Channel::Read ChildProcess::ReadSome(std::string* out, size_t max, Deadline deadline) {
  // An engine that writes much to standard error must never block on a full
  // pipe while we wait for its answer: drain it while waiting.
  while (stderr_ && channel_.open()) {
    ReadStderr();
    const Deadline soon = Clock::now() + std::chrono::milliseconds(20);
    const Deadline step = deadline && *deadline < *soon ? deadline : soon;
    if (channel_.Readable(step)) break;
    if (deadline && Clock::now() >= *deadline) return Channel::Read::kTimedOut;
  }
  return channel_.ReadSome(out, max, deadline);
}

bool ChildProcess::WaitForExit(double seconds) {
  if (!running_) return true;
  if (exit_description_) return true;
  const DWORD ms = seconds <= 0 ? 0 : static_cast<DWORD>(std::min(seconds * 1000.0, 4.0e9));
  return WaitForSingleObject(static_cast<HANDLE>(process_), ms) == WAIT_OBJECT_0;
}

void ChildProcess::Reap() {
  if (!running_) return;
  HANDLE process = static_cast<HANDLE>(process_);
  WaitForSingleObject(process, INFINITE);
  DWORD code = 0;
  exit_description_ = GetExitCodeProcess(process, &code) ? DescribeExitCode(code) : "ended";
  CloseHandle(process);
  process_ = nullptr;
  running_ = false;
}

void ChildProcess::Kill() {
  if (!running_) return;
  // The whole job (the child and all it started); without a job the child.
  HANDLE job = static_cast<HANDLE>(job_);
  const bool ended = WaitForSingleObject(static_cast<HANDLE>(process_), 0) == WAIT_OBJECT_0;
  if (job) {
    TerminateJobObject(job, kKilledCode);
  } else if (!ended) {
    TerminateProcess(static_cast<HANDLE>(process_), kKilledCode);
  }
  Reap();
  CloseHandleOnce(job);
  job_ = nullptr;
  channel_.Close();
}

void ChildProcess::Stop(double grace_seconds) {
  if (running_) {
    channel_.CloseWrite();
    if (grace_seconds > 0) WaitForExit(grace_seconds);
    Kill();
  }
  channel_.Close();
  HANDLE err = static_cast<HANDLE>(stderr_);
  CloseHandleOnce(err);
  stderr_ = nullptr;
}

void KillGroupWithParent() {}

void EndOwnGroup() {}

Channel ChannelToHost() {
  // A plug-in that crashes or aborts ends its worker at once, with a code
  // that says which (the C run-time's abort() would exit with status 3).
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  SetUnhandledExceptionFilter(EndOnCrash);
  std::signal(SIGABRT, EndOnAbort);
  wchar_t value[64] = L"";
  const DWORD length = GetEnvironmentVariableW(kChannelVariable, value, 64);
  if (length == 0 || length >= 64) return Channel();
  wchar_t* rest = nullptr;
  const uintptr_t read = wcstoull(value, &rest, 10);
  if (!rest || *rest != L',') return Channel();
  const uintptr_t write = wcstoull(rest + 1, nullptr, 10);
  // Ours alone: not inherited by what the worker starts in turn, nor named
  // to it.
  SetEnvironmentVariableW(kChannelVariable, nullptr);
  HANDLE read_handle = reinterpret_cast<HANDLE>(read);
  HANDLE write_handle = reinterpret_cast<HANDLE>(write);
  SetHandleInformation(read_handle, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(write_handle, HANDLE_FLAG_INHERIT, 0);
  return Channel(read_handle, write_handle);
}

}  // namespace host
