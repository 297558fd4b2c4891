// The sandbox on Linux, entered by the plug-in worker itself before it loads
// the plug-in.  Landlock and the seccomp filter are built here by hand from
// the kernel's own headers: a dozen rules, no library to carry.
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/landlock.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <filesystem>

#include "host/process/program_location.h"
#include "host/process/sandbox.h"
#include "platform/linux/registry_store.h"

#if __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#define REVERSI_UNDER_VALGRIND() RUNNING_ON_VALGRIND
#else
#define REVERSI_UNDER_VALGRIND() 0
#endif

#if defined(__SANITIZE_ADDRESS__)
#define REVERSI_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define REVERSI_ADDRESS_SANITIZER 1
#endif
#endif

namespace host {

namespace {

namespace fs = std::filesystem;

// Landlock's values from the kernel's ABI; the system's headers may be older
// than the kernel.
constexpr uint64_t kFsExecute = 1ULL << 0;
constexpr uint64_t kFsWriteFile = 1ULL << 1;
constexpr uint64_t kFsReadFile = 1ULL << 2;
constexpr uint64_t kFsReadDir = 1ULL << 3;
constexpr uint64_t kFsRemoveDir = 1ULL << 4;
constexpr uint64_t kFsRemoveFile = 1ULL << 5;
constexpr uint64_t kFsMakeDir = 1ULL << 7;
constexpr uint64_t kFsMakeReg = 1ULL << 8;
constexpr uint64_t kFsAbi1 = (1ULL << 13) - 1;  // execute .. make_sym
constexpr uint64_t kFsRefer = 1ULL << 13;       // ABI 2
constexpr uint64_t kFsTruncate = 1ULL << 14;    // ABI 3
constexpr uint64_t kFsIoctlDev = 1ULL << 15;    // ABI 5
constexpr uint64_t kNetBindTcp = 1ULL << 0;     // ABI 4
constexpr uint64_t kNetConnectTcp = 1ULL << 1;
constexpr uint64_t kScopeAbstractUnix = 1ULL << 0;  // ABI 6
constexpr uint64_t kScopeSignal = 1ULL << 1;
// What a file (not a folder) may be granted.
constexpr uint64_t kFileRights =
    kFsExecute | kFsWriteFile | kFsReadFile | kFsTruncate | kFsIoctlDev;

constexpr uint64_t kRead = kFsExecute | kFsReadFile | kFsReadDir;
constexpr uint64_t kWrite = kFsReadFile | kFsReadDir | kFsWriteFile | kFsRemoveDir | kFsRemoveFile |
                            kFsMakeDir | kFsMakeReg | kFsTruncate;

struct RulesetAttr {
  uint64_t handled_access_fs;
  uint64_t handled_access_net;
  uint64_t scoped;
};

struct __attribute__((packed)) PathBeneathAttr {
  uint64_t allowed_access;
  int32_t parent_fd;
};

class Landlock {
 public:
  // -1 when the kernel has no Landlock (or it is turned off).
  static int Abi() {
    return static_cast<int>(
        syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION));
  }

  explicit Landlock(int abi) : abi_(abi) {
    RulesetAttr attr{};
    attr.handled_access_fs = kFsAbi1;
    if (abi >= 2) attr.handled_access_fs |= kFsRefer;
    if (abi >= 3) attr.handled_access_fs |= kFsTruncate;
    if (abi >= 5) attr.handled_access_fs |= kFsIoctlDev;
    if (abi >= 4) attr.handled_access_net = kNetBindTcp | kNetConnectTcp;
    if (abi >= 6) attr.scoped = kScopeAbstractUnix | kScopeSignal;
    handled_ = attr.handled_access_fs;
    const size_t size = abi >= 6   ? sizeof attr
                        : abi >= 4 ? offsetof(RulesetAttr, scoped)
                                   : offsetof(RulesetAttr, handled_access_net);
    fd_ = static_cast<int>(syscall(SYS_landlock_create_ruleset, &attr, size, 0));
  }
  ~Landlock() {
    if (fd_ >= 0) close(fd_);
  }
  Landlock(const Landlock&) = delete;
  Landlock& operator=(const Landlock&) = delete;

  bool ok() const { return fd_ >= 0; }

  // Grants `rights` beneath `path` (a folder) or on it (a file); a path that
  // is not there is skipped.
  void Allow(const std::string& path, uint64_t rights) {
    if (fd_ < 0 || path.empty()) return;
    const int target = open(path.c_str(), O_PATH | O_CLOEXEC);
    if (target < 0) return;
    struct stat info {};
    if (fstat(target, &info) == 0) {
      PathBeneathAttr rule{rights & handled_, target};
      if (!S_ISDIR(info.st_mode)) rule.allowed_access &= kFileRights;
      syscall(SYS_landlock_add_rule, fd_, LANDLOCK_RULE_PATH_BENEATH, &rule, 0);
    }
    close(target);
  }

  bool Restrict() { return fd_ >= 0 && syscall(SYS_landlock_restrict_self, fd_, 0) == 0; }

  // "files, TCP, signals, abstract sockets", as far as this kernel goes.
  std::string Covers() const {
    std::string text = "files";
    if (abi_ >= 4) text += ", TCP";
    if (abi_ >= 6) text += ", signals, abstract sockets";
    return text;
  }

 private:
  int abi_;
  int fd_ = -1;
  uint64_t handled_ = 0;
};

std::string Parent(const std::string& path) { return fs::path(path).parent_path().string(); }

using Rules = std::vector<std::pair<std::string, uint64_t>>;

// The system's libraries and what the loader and the C library read.
Rules SystemRules() {
  Rules rules;
  for (const char* path :
       {"/usr", "/bin", "/lib", "/lib32", "/lib64", "/libx32", "/etc/ld.so.cache",
        "/etc/ld.so.conf", "/etc/ld.so.conf.d", "/etc/localtime", "/etc/nsswitch.conf",
        "/etc/passwd", "/sys/devices/system/cpu", "/proc/self"}) {
    rules.emplace_back(path, kRead);
  }
  rules.emplace_back("/dev/null", kFsReadFile | kFsWriteFile);
  for (const char* device : {"/dev/zero", "/dev/urandom", "/dev/random"})
    rules.emplace_back(device, kFsReadFile);
  return rules;
}

bool ApplyLandlock(const Rules& rules, std::string* covers) {
  const int abi = Landlock::Abi();
  if (abi < 1) return false;
  Landlock landlock(abi);
  if (!landlock.ok()) return false;
  for (const auto& [path, rights] : SystemRules()) landlock.Allow(path, rights);
  for (const auto& [path, rights] : rules) landlock.Allow(path, rights);
  if (!landlock.Restrict()) return false;
  *covers = landlock.Covers();
  return true;
}

// A plug-in's: its file and folder, the host's own tree, the settings store
// (the dialogs save there) and, for dialogs worked at the terminal, the
// terminal.
Rules PluginRules(const SandboxTarget& target) {
  Rules rules;
  std::error_code ignored;
  const std::string real_plugin = fs::canonical(target.plugin, ignored).string();
  for (const std::string& plugin : {target.plugin, real_plugin})
    rules.emplace_back(Parent(plugin), kRead);
  rules.emplace_back(ProgramFolder(), kRead);
  for (const std::string& folder : BundledPluginFolders()) rules.emplace_back(folder, kRead);
  const std::string store = platform::RegistryStoreFolder();
  if (target.dialogs != WorkerDialogs::kNone && !store.empty())
    fs::create_directories(store, ignored);
  rules.emplace_back(store, kWrite);
  if (target.dialogs == WorkerDialogs::kTerminal) {
    const char* device = std::getenv("REVERSI_TERMINAL");
    rules.emplace_back(device && *device ? device : "/dev/tty",
                       kFsReadFile | kFsWriteFile | kFsIoctlDev);
  }
  return rules;
}

// The program as execvp finds it.
std::string FindProgram(const std::string& program) {
  std::error_code ignored;
  if (program.find('/') != std::string::npos) return fs::absolute(program, ignored).string();
  const char* path = std::getenv("PATH");
  const std::string folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
  for (size_t start = 0; start <= folders.size();) {
    size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const std::string folder = end > start ? folders.substr(start, end - start) : ".";
    const std::string candidate = folder + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return fs::absolute(candidate, ignored).string();
    start = end + 1;
  }
  return {};
}

// An engine's: its program's folder (and those of the files its command
// names: an interpreter's script), the working folder, its temporary folder.
Rules EngineRules(const EngineSandboxTarget& target) {
  Rules rules;
  std::error_code ignored;
  std::vector<std::string> files = {FindProgram(target.program)};
  for (const std::string& word : target.arguments) {
    if (fs::is_regular_file(word, ignored)) files.push_back(fs::absolute(word, ignored).string());
  }
  for (const std::string& file : files) {
    if (file.empty()) continue;
    rules.emplace_back(Parent(file), kRead);
    rules.emplace_back(Parent(fs::canonical(file, ignored).string()), kRead);
  }
  rules.emplace_back(fs::current_path(ignored).string(), kRead);
  if (!target.temp.empty()) rules.emplace_back(target.temp, kWrite | kFsExecute);
  return rules;
}

// --- seccomp --------------------------------------------------------------

#if defined(__x86_64__)
constexpr uint32_t kAuditArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr uint32_t kAuditArch = AUDIT_ARCH_AARCH64;
#else
constexpr uint32_t kAuditArch = 0;  // no filter on this architecture
#endif

std::atomic<bool> told_of_process{false};

// A refused attempt to start a process or a program: the call fails with
// EPERM, and the host's standard error hears of it once.
void RefuseProcess(int, siginfo_t*, void* context) {
  auto* state = static_cast<ucontext_t*>(context);
#if defined(__x86_64__)
  state->uc_mcontext.gregs[REG_RAX] = -EPERM;
#elif defined(__aarch64__)
  state->uc_mcontext.regs[0] = static_cast<uint64_t>(-EPERM);
#endif
  if (!told_of_process.exchange(true)) {
    static const char kText[] =
        "reversi-worker: the plug-in tried to start a process; the sandbox refused it\n";
    [[maybe_unused]] const ssize_t ignored = write(STDERR_FILENO, kText, sizeof kText - 1);
  }
}

constexpr uint32_t Errno(int code) {
  return SECCOMP_RET_ERRNO | (static_cast<uint32_t>(code) & SECCOMP_RET_DATA);
}

// The low half of a call's argument (where flags and families are).
constexpr uint32_t Argument(int index) {
  return static_cast<uint32_t>(offsetof(seccomp_data, args) + sizeof(uint64_t) * index);
}

constexpr uint32_t kNamespaceFlags = CLONE_NEWNS | CLONE_NEWCGROUP | CLONE_NEWUTS | CLONE_NEWIPC |
                                     CLONE_NEWUSER | CLONE_NEWPID | CLONE_NEWNET;

// `processes`: whether new processes and programs are allowed (an engine's).
bool ApplySeccomp(bool processes) {
  if (kAuditArch == 0) return false;
  struct sigaction action {};
  action.sa_sigaction = RefuseProcess;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  if (sigaction(SIGSYS, &action, nullptr) != 0) return false;

  std::vector<sock_filter> code;
  auto statement = [&](uint16_t op, uint32_t k) { code.push_back(BPF_STMT(op, k)); };
  auto jump = [&](uint16_t op, uint32_t k, uint8_t if_true, uint8_t if_false) {
    code.push_back(BPF_JUMP(BPF_JMP | op | BPF_K, k, if_true, if_false));
  };
  constexpr uint16_t kLoad = BPF_LD | BPF_W | BPF_ABS;
  constexpr uint16_t kReturn = BPF_RET | BPF_K;
  // Calls of another architecture's numbering (x32 on x86-64) end the process.
  statement(kLoad, offsetof(seccomp_data, arch));
  jump(BPF_JEQ, kAuditArch, 1, 0);
  statement(kReturn, SECCOMP_RET_KILL_PROCESS);
  statement(kLoad, offsetof(seccomp_data, nr));
#if defined(__x86_64__)
  jump(BPF_JGE, 0x40000000U, 0, 1);  // __X32_SYSCALL_BIT
  statement(kReturn, SECCOMP_RET_KILL_PROCESS);
#endif
  const uint32_t start_process = processes ? SECCOMP_RET_ALLOW : SECCOMP_RET_TRAP;
  const struct {
    long call;
    uint32_t action;
  } calls[] = {
#if defined(SYS_fork)
    {SYS_fork, start_process},
    {SYS_vfork, start_process},
#endif
    {SYS_execve, start_process},
    {SYS_execveat, start_process},
    // clone3's flags are in memory, out of a filter's reach: without it
    // the C library starts its threads with clone, checked below.
    {SYS_clone3, Errno(ENOSYS)},
    {SYS_ptrace, Errno(EPERM)},
    {SYS_process_vm_readv, Errno(EPERM)},
    {SYS_process_vm_writev, Errno(EPERM)},
    {SYS_unshare, Errno(EPERM)},
    {SYS_setns, Errno(EPERM)},
    {SYS_mount, Errno(EPERM)},
    {SYS_umount2, Errno(EPERM)},
    {SYS_pivot_root, Errno(EPERM)},
    {SYS_chroot, Errno(EPERM)},
    {SYS_open_tree, Errno(EPERM)},
    {SYS_move_mount, Errno(EPERM)},
    {SYS_fsopen, Errno(EPERM)},
    {SYS_fsconfig, Errno(EPERM)},
    {SYS_fsmount, Errno(EPERM)},
    {SYS_fspick, Errno(EPERM)},
    {SYS_mount_setattr, Errno(EPERM)},
    // Its requests open sockets that the socket rule below never sees.
    {SYS_io_uring_setup, Errno(EPERM)},
  };
  for (const auto& entry : calls) {
    jump(BPF_JEQ, static_cast<uint32_t>(entry.call), 0, 1);
    statement(kReturn, entry.action);
  }
  // clone: in no namespace of its own; threads only (an engine's: processes
  // too).  A process that shares our memory is how posix_spawn and system()
  // start programs, with every signal blocked, where the trap's signal would
  // kill the worker: such a clone just fails.
  jump(BPF_JEQ, SYS_clone, 0, 8);
  statement(kLoad, Argument(0));
  jump(BPF_JSET, kNamespaceFlags, 0, 1);
  statement(kReturn, Errno(EPERM));
  jump(BPF_JSET, CLONE_THREAD, 3, 0);
  jump(BPF_JSET, CLONE_VM, 0, 1);
  statement(kReturn, processes ? SECCOMP_RET_ALLOW : Errno(EPERM));
  statement(kReturn, start_process);
  statement(kReturn, SECCOMP_RET_ALLOW);
  // socket: local ones only.
  jump(BPF_JEQ, SYS_socket, 0, 3);
  statement(kLoad, Argument(0));
  jump(BPF_JEQ, AF_UNIX, 1, 0);
  statement(kReturn, Errno(EACCES));
  statement(kReturn, SECCOMP_RET_ALLOW);

  sock_fprog program{static_cast<unsigned short>(code.size()), code.data()};
  return prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

bool Limit(int resource, uint64_t value) {
  rlimit limit{};
  if (getrlimit(resource, &limit) != 0) return false;
  if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < value) value = limit.rlim_max;
  limit.rlim_cur = limit.rlim_max = value;
  return setrlimit(resource, &limit) == 0;
}

std::string Join(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
  return text;
}

std::string Enter(const SandboxPolicy& policy, const Rules& rules, bool processes) {
  std::vector<std::string> in_force;
  std::vector<std::string> missing;
  // First: Landlock and the filter need it (even as root, so that no
  // set-user-ID program run later could drop them).
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0) {
    in_force.push_back("no_new_privs");
  } else {
    missing.push_back("no_new_privs");
  }
  std::string covers;
  if (REVERSI_UNDER_VALGRIND()) {
    // Its calls are unknown to valgrind, which warns of each.
    in_force.insert(in_force.begin(), "no Landlock under valgrind");
  } else if (ApplyLandlock(rules, &covers)) {
    in_force.insert(in_force.begin(), "Landlock (" + covers + ")");
  } else {
    missing.push_back("Landlock");
  }
  if (ApplySeccomp(processes)) {
    in_force.push_back("seccomp");
  } else {
    missing.push_back("seccomp");
  }
#if defined(REVERSI_ADDRESS_SANITIZER)
  const char* unlimited_because = "the address sanitizer's shadow memory";
#else
  const char* unlimited_because = REVERSI_UNDER_VALGRIND() ? "valgrind" : nullptr;
#endif
  if (!policy.memory_limit) {
    in_force.push_back("address space not limited");
  } else if (unlimited_because) {
    in_force.push_back(std::string("address space not limited (") + unlimited_because + ")");
  } else if (Limit(RLIMIT_AS, *policy.memory_limit)) {
    in_force.push_back("address space " + DescribeBytes(*policy.memory_limit));
  } else {
    missing.push_back("address-space limit");
  }
  // A write past the limit fails with EFBIG instead of killing the worker.
  signal(SIGXFSZ, SIG_IGN);
  if (Limit(RLIMIT_FSIZE, kFileSizeLimit)) {
    in_force.push_back("file size " + DescribeBytes(kFileSizeLimit));
  } else {
    missing.push_back("file-size limit");
  }
  if (Limit(RLIMIT_NOFILE, kOpenFilesLimit)) {
    in_force.push_back(std::to_string(kOpenFilesLimit) + " open files");
  } else {
    missing.push_back("open-files limit");
  }
  std::string text = Join(in_force);
  if (!missing.empty()) text += "; not given by this system: " + Join(missing);
  return text;
}

}  // namespace

std::string EnterSandbox(const SandboxPolicy& policy, const SandboxTarget& target) {
  if (!policy.on) return "off (--sandbox off)";
  return Enter(policy, PluginRules(target), false);
}

std::string EnterEngineSandbox(const SandboxPolicy& policy, const EngineSandboxTarget& target) {
  return Enter(policy, EngineRules(target), true);
}

}  // namespace host
