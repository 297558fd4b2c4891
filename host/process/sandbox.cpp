/*
 * Keeps one process-wide sandbox policy behind a mutex, and converts policies to and from
 * command-line flags. SandboxArguments writes the flags and ReadSandboxArguments takes them out
 * again, sharing the same constants so that both agree. Limits are written as plain byte counts,
 * which ParseMemoryLimit accepts alongside sizes with a unit.
 */
#include "host/process/sandbox.h"

#include <cctype>
#include <charconv>
#include <mutex>

namespace host {

namespace {

std::mutex policy_mutex;
SandboxPolicy& Policy() {
  static SandboxPolicy policy;
  return policy;
}

constexpr uint64_t kMinimumMemoryLimit = uint64_t{64} << 20;

constexpr const char* kSandboxOff = "--sandbox=off";
constexpr const char* kMemoryLimit = "--memory-limit=";
constexpr const char* kTerminal = "--terminal";
constexpr const char* kRequestDialogs = "--request-dialogs";

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.rfind(prefix, 0) == 0;
}

}  // namespace

// Returns a copy made under the lock, so a later SetWorkerSandbox does not change what the caller
// holds.
SandboxPolicy WorkerSandbox() {
  std::lock_guard lock(policy_mutex);
  return Policy();
}

void SetWorkerSandbox(const SandboxPolicy& policy) {
  std::lock_guard lock(policy_mutex);
  Policy() = policy;
}

bool ParseMemoryLimit(const std::string& text, std::optional<uint64_t>* limit, std::string* error) {
  auto fail = [&] {
    if (error)
      *error = "a memory limit is a size such as 2G, 512M or 65536K (at least 64M), or none: '" +
               text + "'";
    return false;
  };
  if (text == "none") {
    *limit = std::nullopt;
    return true;
  }
  uint64_t number = 0;
  const char* end = text.data() + text.size();
  const auto [rest, code] = std::from_chars(text.data(), end, number);
  // A sign, a leading blank or a number beyond 64 bits fails here.
  if (code != std::errc() || rest == text.data()) return fail();
  int shift = 0;
  if (rest != end) {
    // At most one unit letter may follow, in either case: "2g" passes, "2GB" does not.
    if (rest + 1 != end) return fail();
    switch (std::toupper(static_cast<unsigned char>(*rest))) {
      case 'K':
        shift = 10;
        break;
      case 'M':
        shift = 20;
        break;
      case 'G':
        shift = 30;
        break;
      default:
        return fail();
    }
  }
  // Tested before the shift, which would silently drop high bits; with G the largest number let
  // through is 17179869183.
  if (number > (UINT64_MAX >> shift)) return fail();
  number <<= shift;
  if (number < kMinimumMemoryLimit) return fail();
  *limit = number;
  return true;
}

std::string DescribeBytes(uint64_t bytes) {
  const struct {
    int shift;
    const char* unit;
  } units[] = {{30, " GiB"}, {20, " MiB"}, {10, " KiB"}};
  for (const auto& unit : units) {
    const uint64_t size = uint64_t{1} << unit.shift;
    // Only exact multiples take a unit, so nothing is rounded: 1610612736 gives "1536 MiB".
    if (bytes >= size && bytes % size == 0) return std::to_string(bytes >> unit.shift) + unit.unit;
  }
  return std::to_string(bytes) + " bytes";
}

std::vector<std::string> SandboxArguments(const SandboxPolicy& policy, WorkerDialogs dialogs) {
  std::vector<std::string> args;
  // Only "off" is ever written, so the reader must start from a policy that is on.
  if (!policy.on) args.push_back(kSandboxOff);
  args.push_back(kMemoryLimit +
                 (policy.memory_limit ? std::to_string(*policy.memory_limit) : "none"));
  if (dialogs == WorkerDialogs::kTerminal) args.push_back(kTerminal);
  if (dialogs == WorkerDialogs::kRequest) args.push_back(kRequestDialogs);
  return args;
}

// On failure the argument list is untouched, but policy and dialogs may already hold values from
// earlier flags. A repeated flag overrides the one before it.
bool ReadSandboxArguments(std::vector<std::string>* args, SandboxPolicy* policy,
                          WorkerDialogs* dialogs) {
  std::vector<std::string> rest;
  for (const std::string& arg : *args) {
    if (arg == kSandboxOff) {
      policy->on = false;
    } else if (StartsWith(arg, kMemoryLimit)) {
      if (!ParseMemoryLimit(arg.substr(std::char_traits<char>::length(kMemoryLimit)),
                            &policy->memory_limit, nullptr))
        return false;
    } else if (arg == kTerminal) {
      *dialogs = WorkerDialogs::kTerminal;
    } else if (arg == kRequestDialogs) {
      *dialogs = WorkerDialogs::kRequest;
    } else if (StartsWith(arg, "--")) {
      return false;
    } else {
      rest.push_back(arg);
    }
  }
  *args = rest;
  return true;
}

}  // namespace host
