// The sandbox against a hostile plug-in (Hostile.rvs): every try refused
// with the sandbox on, allowed with --sandbox off (so that the refusals are
// the sandbox's), and no process a plug-in or an engine program started left
// once the host is done with it, even when the host is killed.
#include "host/process/sandbox.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "child_count.h"
#include "host/plugins/plugin.h"
#include "host_test_support.h"

namespace {

namespace fs = std::filesystem;
using host_test::CountMarked;
using host_test::HostRun;
using host_test::MarkedAfterWaiting;
using host_test::Started;

std::string HostilePath() { return std::string(BROKEN_DIR) + "/Hostile.rvs"; }

// A TCP port on 127.0.0.1 that accepts connections (the kernel's backlog does).
class Listener {
 public:
  Listener() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(fd_, 16);
    socklen_t size = sizeof address;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
  }
  ~Listener() { close(fd_); }
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// What the hostile plug-in aims at: a private home, a secret outside the
// plug-in's folder, a listening port, and a mark on every process it starts.
class SandboxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    mark_ = "HOSTILE_MARK=" + std::to_string(random()) + std::to_string(getpid());
    secret_ = elsewhere_.path() + "/id_key";
    std::ofstream(secret_) << "secret\n";
    env_.Set("HOME", home_.path())
        .Set("XDG_CONFIG_HOME", home_.path() + "/.config")
        .Set("HOSTILE_SECRET", secret_)
        .Set("HOSTILE_PORT", std::to_string(listener_.port()))
        .Set("HOSTILE_MARK", mark_.substr(mark_.find('=') + 1));
  }
  void TearDown() override { host::SetWorkerSandbox({}); }

  // The remark of one move of the hostile plug-in.
  std::string Tries(const std::string& tries, std::string* sandbox = nullptr) {
    env_.Set("HOSTILE_TRY", tries);
    std::string error;
    const std::unique_ptr<host::Plugin> plugin = host::Plugin::Load(HostilePath(), {}, &error);
    if (!plugin) return "not loaded: " + error;
    if (sandbox) *sandbox = plugin->info().sandbox;
    const host::MoveAnswer answer = plugin->Think(game::StartPosition());
    return answer.ok() ? answer.remark : "failed: " + answer.reason;
  }

  host_test::TempDir home_;
  host_test::TempDir elsewhere_;
  host_test::ScopedEnv env_;
  Listener listener_;
  std::string mark_;
  std::string secret_;
};

// The sanitizer build's worker has no address-space limit (its shadow
// memory needs terabytes of address space): it says so.
bool Unlimited(const std::string& sandbox) {
  return sandbox.find("address space not limited (") != std::string::npos;
}

TEST_F(SandboxTest, EveryTryOfAHostilePluginIsRefused) {
  std::string sandbox;
  const std::string tries = Tries("file,home,tcp,fork,spawn,mem,signal,ptrace,alloc", &sandbox);
  EXPECT_EQ(tries,
            "file:refused home:refused tcp:refused fork:refused spawn:refused mem:refused "
            "signal:refused ptrace:refused alloc:" +
                std::string(Unlimited(sandbox) ? "allowed" : "refused"))
      << sandbox;
  EXPECT_EQ(
      sandbox.rfind("Landlock (files, TCP, signals, abstract sockets), no_new_privs, seccomp", 0),
      0u)
      << sandbox;
  EXPECT_FALSE(fs::exists(home_.path() + "/.hostile"));
  EXPECT_EQ(MarkedAfterWaiting(mark_), 0);
}

TEST_F(SandboxTest, OffLetsThePluginDoWhatTheUserMayButNothingItStartsOutlivesIt) {
  host::SandboxPolicy off;
  off.on = false;
  host::SetWorkerSandbox(off);
  std::string sandbox;
  EXPECT_EQ(Tries("file,home,tcp,fork", &sandbox),
            "file:allowed home:allowed tcp:allowed fork:allowed");
  EXPECT_EQ(sandbox, "off (--sandbox off)");
  EXPECT_EQ(MarkedAfterWaiting(mark_), 0);
}

TEST_F(SandboxTest, TheMemoryLimitIsTheOptionsAndNoneLiftsIt) {
  // 3 GiB fits below a limit of 4 GiB; without a limit the system decides,
  // so only the refusal is certain.
  host::SandboxPolicy policy;
  policy.memory_limit = uint64_t{4} << 30;
  host::SetWorkerSandbox(policy);
  std::string sandbox;
  EXPECT_EQ(Tries("alloc", &sandbox), "alloc:allowed");
  if (Unlimited(sandbox)) GTEST_SKIP() << sandbox;
  EXPECT_NE(sandbox.find("address space 4 GiB"), std::string::npos) << sandbox;
  policy.memory_limit = uint64_t{1} << 30;
  host::SetWorkerSandbox(policy);
  EXPECT_EQ(Tries("alloc", &sandbox), "alloc:refused");
  policy.memory_limit.reset();
  host::SetWorkerSandbox(policy);
  Tries("file", &sandbox);
  EXPECT_NE(sandbox.find("address space not limited"), std::string::npos) << sandbox;
}

TEST_F(SandboxTest, NothingAPluginOrAnEngineStartedOutlivesTheHostHoweverItEnds) {
  const std::string otter = host_test::OtterPath();
  // An engine program that starts helpers of its own and never answers.
  const std::string engine = "gtp:sh -c 'sleep 300 & sleep 300 & sleep 300'";
  const struct {
    const char* what;
    std::vector<std::string> arguments;
    std::string input;
    const char* tries;         // of the hostile plug-in
    const char* killed_after;  // the host is killed once two of these are there
  } cases[] = {
      {"think", {"--sandbox", "off", "think", HostilePath(), "f5"}, "", "fork", nullptr},
      {"match",
       {"--sandbox", "off", "match", HostilePath(), otter, "--games", "2", "--jobs", "2"},
       "",
       "fork",
       nullptr},
      {"nboard, the host killed",
       {"--sandbox", "off", "nboard", HostilePath()},
       "nboard 2\ngo\n",
       "fork",
       "hostile-child"},
      {"match, the host killed",
       {"--sandbox", "off", "match", HostilePath(), otter, "--games", "4", "--jobs", "2"},
       "",
       "fork,hang",
       "hostile-child"},
      {"engine program, the host killed",
       {"match", engine, otter, "--games", "2", "--time-limit", "120"},
       "",
       "",
       "sleep"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    env_.Set("HOSTILE_TRY", c.tries);
    HostRun run(c.arguments, c.input);
    if (c.killed_after) {
      ASSERT_TRUE(Started(mark_, c.killed_after));
      run.Kill();
    }
    run.Finish();
    EXPECT_EQ(MarkedAfterWaiting(mark_), 0);
  }
}

TEST_F(SandboxTest, TheHostSaysWhenAPluginTriedToStartAProcess) {
  env_.Set("HOSTILE_TRY", "fork");
  host_test::TempDir out;
  const std::string command = std::string(REVERSI_BINARY) + " think " + HostilePath() + " f5 > " +
                              out.path() + "/out 2> " + out.path() + "/err";
  EXPECT_EQ(std::system(command.c_str()), 0);
  std::ifstream err(out.path() + "/err");
  const std::string text{std::istreambuf_iterator<char>(err), {}};
  EXPECT_NE(text.find("the plug-in tried to start a process; the sandbox refused it"),
            std::string::npos)
      << text;
}

// An engine program that tries, says how it went on standard error and
// exits, which the host reports with its last line.
constexpr const char* kHostileEngine = R"(r=""
try() { if eval "$2" 2>/dev/null; then r="$r $1:allowed"; else r="$r $1:refused"; fi; }
try file 'cat "$HOSTILE_SECRET" >/dev/null'
try home ': > "$HOME/.engine"'
try temp ': > "$TMPDIR/scratch"'
try tcp '(exec 3<>/dev/tcp/127.0.0.1/$HOSTILE_PORT)'
echo "tries:$r" >&2
exit 3
)";

TEST_F(SandboxTest, AnEngineProgramRunsInASandboxOfItsOwnWhenAsked) {
  host_test::TempDir engine_dir;
  host_test::TempDir temp;
  env_.Set("TMPDIR", temp.path());
  const std::string script = engine_dir.path() + "/engine.sh";
  std::ofstream(script) << kHostileEngine;
  const std::string engines = engine_dir.path() + "/engines.json";
  std::ofstream(engines) << R"([{"name": "Tries", "protocol": "gtp", "sandbox": "on",
                                 "command": "bash )"
                         << script << R"("}])";
  const struct {
    std::string player;
    std::string tries;
  } cases[] = {
      {"gtp:bash " + script, "tries: file:allowed home:allowed temp:allowed tcp:allowed"},
      {"gtp[sandbox=on]:bash " + script,
       "tries: file:refused home:refused temp:allowed tcp:refused"},
      {"Tries", "tries: file:refused home:refused temp:allowed tcp:refused"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.player);
    fs::remove(home_.path() + "/.engine");
    const std::string command = std::string(REVERSI_BINARY) + " match '" + c.player + "' " +
                                host_test::OtterPath() + " --engines " + engines +
                                " --games 2 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char chunk[4096];
    for (size_t got; (got = fread(chunk, 1, sizeof chunk, pipe)) > 0;) output.append(chunk, got);
    pclose(pipe);
    EXPECT_NE(output.find(c.tries), std::string::npos) << output;
  }
  // The private temporary folder goes with the engine.
  for (const fs::directory_entry& entry : fs::directory_iterator(temp.path()))
    EXPECT_EQ(entry.path().filename().string().rfind("reversi-engine-", 0), std::string::npos)
        << entry.path();
}

TEST_F(SandboxTest, AnEngineProgramInItsSandboxPlaysAsWithout) {
  // The system's own python: a python3 first in PATH may be a wrapper in the
  // home folder, which the sandbox does not let the engine read.
  const std::string command =
      std::string(REVERSI_BINARY) + " match 'gtp[sandbox=on]:/usr/bin/python3 " + PEERS_DIR +
      "/fake_gtp.py good' " + host_test::OtterPath() + " --games 2 --jobs 1 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char chunk[4096];
  for (size_t got; (got = fread(chunk, 1, sizeof chunk, pipe)) > 0;) output.append(chunk, got);
  EXPECT_EQ(pclose(pipe), 0) << output;
  EXPECT_EQ(output.find("forfeits:"), std::string::npos) << output;
}

TEST_F(SandboxTest, BramblesDialogSavesItsSettingsFromInsideTheSandbox) {
  // A terminal of our own for the dialog, its answer (Enter: OK) typed ahead;
  // the store does not exist yet.
  const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(grantpt(terminal), 0);
  ASSERT_EQ(unlockpt(terminal), 0);
  env_.Set("REVERSI_TERMINAL", ptsname(terminal));
  ASSERT_EQ(write(terminal, "\n", 1), 1);
  // What the dialog draws (a dozen lines) fits in the terminal's buffer,
  // unread.
  host::Plugin::Options options;
  options.dialogs = host::WorkerDialogs::kTerminal;
  std::string error;
  std::unique_ptr<host::Plugin> bramble =
      host::Plugin::Load(std::string(PLUGIN_DIR) + "/Bramble.zug", options, &error);
  ASSERT_TRUE(bramble) << error;
  EXPECT_EQ(bramble->Setup(&error), std::optional<int64_t>(1)) << error;
  bramble.reset();
  EXPECT_TRUE(fs::exists(home_.path() +
                         "/.config/reversi-registry/HKEY_CURRENT_USER/Software/Larchwood/ZUG/"
                         "Bramble.key"));
  close(terminal);
}

TEST(SandboxOptions, MemoryLimits) {
  const struct {
    const char* text;
    bool ok;
    std::optional<uint64_t> limit;
  } cases[] = {
      {"2G", true, uint64_t{2} << 30},
      {"512M", true, uint64_t{512} << 20},
      {"65536K", true, uint64_t{64} << 20},
      {"3000000000", true, 3000000000},
      {"none", true, std::nullopt},
      {"63M", false, {}},
      {"", false, {}},
      {"2T", false, {}},
      {"-1G", false, {}},
      {"99999999999999999999", false, {}},
      {"18014398509481984G", false, {}},
      {"1GG", false, {}},
  };
  for (const auto& c : cases) {
    std::optional<uint64_t> limit = 1;
    std::string error;
    EXPECT_EQ(host::ParseMemoryLimit(c.text, &limit, &error), c.ok) << c.text;
    if (c.ok) EXPECT_EQ(limit, c.limit) << c.text;
    if (!c.ok) EXPECT_NE(error.find(c.text), std::string::npos) << error;
  }
}

}  // namespace
