#pragma once
// The sandbox of a plug-in worker: a plug-in is code the user may not have
// built, so it runs with only the rights playing needs.  On Linux the worker
// enters it itself, before it loads the plug-in (EnterSandbox): Landlock
// (reading the system's libraries, the plug-in's folder and the host's own
// tree; writing only the settings store; no TCP; no signals to or abstract
// sockets of processes outside), no_new_privs, a seccomp filter (no new
// processes or programs, no ptrace or process_vm_*, no namespaces or
// mounts, no sockets but local ones) and resource limits (address space,
// file size, open files).  On Windows the host puts the worker in a job
// object (child_process_win32.cpp).  Whatever part the system lacks is left
// out and the rest still holds; the worker says what is in force.
//
// Game workers (reversi-worker game) run no foreign code and are not
// sandboxed: they start the plug-in workers of their game, which are.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host {

// The default address-space limit of a plug-in worker: far above what our
// engines use, low enough that a runaway allocation fails fast.
inline constexpr uint64_t kDefaultMemoryLimit = uint64_t{2} << 30;
// What a plug-in may write into one file, and how many files it may hold open.
inline constexpr uint64_t kFileSizeLimit = uint64_t{1} << 30;
inline constexpr uint64_t kOpenFilesLimit = 256;

struct SandboxPolicy {
  bool on = true;  // --sandbox off: the plug-ins run with the user's rights
  // Address space, bytes; nullopt: not limited (--memory-limit none).
  std::optional<uint64_t> memory_limit = kDefaultMemoryLimit;
};

// The policy of the workers this process starts: the command line's, handed
// on from the host to its game workers.
SandboxPolicy WorkerSandbox();
void SetWorkerSandbox(const SandboxPolicy& policy);

// "2G", "512M", "65536K", "3000000000" (bytes) or "none"; false with `error`
// for anything else or a size below 64M (too little to load a plug-in).
bool ParseMemoryLimit(const std::string& text, std::optional<uint64_t>* limit, std::string* error);
// "2 GiB", "512 MiB", "1000 bytes".
std::string DescribeBytes(uint64_t bytes);

// How a plug-in worker's dialogs are worked: not at all, by the person at
// the terminal (reversi setup), or by the steps the host's request brings
// (the web page's settings, platform/linux/dialog_script.h).  With either the
// plug-in may save its settings: the settings store is made before the
// sandbox closes.
enum class WorkerDialogs { kNone, kTerminal, kRequest };

// The worker's arguments that carry `policy` and `dialogs` (after its role),
// and back: ReadSandboxArguments takes them out of `args`; false for an
// argument it does not know.
std::vector<std::string> SandboxArguments(const SandboxPolicy& policy, WorkerDialogs dialogs);
bool ReadSandboxArguments(std::vector<std::string>* args, SandboxPolicy* policy,
                          WorkerDialogs* dialogs);

struct SandboxTarget {
  std::string plugin;  // the plug-in's absolute path
  WorkerDialogs dialogs = WorkerDialogs::kNone;
};

// Puts this process (a plug-in worker, before it loads the plug-in) in the
// sandbox of `policy` and says, for people, what is in force:
// "Landlock (files, TCP, signals, abstract sockets), seccomp, no_new_privs,
// address space 2 GiB, file size 1 GiB, 256 open files", or "off".
std::string EnterSandbox(const SandboxPolicy& policy, const SandboxTarget& target);

struct EngineSandboxTarget {
  std::string program;  // as given: a path, or a name looked up in PATH
  std::string temp;     // its private temporary folder
  std::vector<std::string> arguments;
};

// Puts this process (an engine program's, before its exec) in a sandbox of
// the same kind: reading the system, the program's folder, those of the
// files its arguments name and the working folder; writing only `temp`; no network, no ptrace, no
// namespaces or mounts; the same limits.  Engines may start processes (their helpers die with them:
// engine_keeper.h).  Says what is in force, as EnterSandbox.
std::string EnterEngineSandbox(const SandboxPolicy& policy, const EngineSandboxTarget& target);

}  // namespace host
