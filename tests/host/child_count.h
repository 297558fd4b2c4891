#pragma once
// Programs of the tests' own (reversi with a pipe for its input) and the
// processes they leave: each process the host starts inherits the test's
// environment, so a mark put there counts them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace host_test {

// Living processes (not zombies) other than this one whose environment
// holds `mark` (what the host, the plug-in or the engine started inherit
// it), and whose name is `name` when one is given.
inline int CountMarked(const std::string& mark, const std::string& name = "") {
  int count = 0;
  std::error_code ignored;
  for (const std::filesystem::directory_entry& entry :
       std::filesystem::directory_iterator("/proc", ignored)) {
    const std::string pid = entry.path().filename().string();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    if (pid == std::to_string(getpid())) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    std::getline(stat, line);
    const size_t close_paren = line.rfind(')');
    if (close_paren == std::string::npos || line.substr(close_paren + 2, 1) == "Z") continue;
    const size_t open_paren = line.find('(');
    if (!name.empty() && line.substr(open_paren + 1, close_paren - open_paren - 1) != name)
      continue;
    std::ifstream environment(entry.path() / "environ", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(environment), {}};
    if (text.find(mark + '\0') != std::string::npos) ++count;
  }
  return count;
}

// Waits (generously: the machine may be busy) for the count to reach zero.
inline int MarkedAfterWaiting(const std::string& mark) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int count = CountMarked(mark);
  while (count > 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    count = CountMarked(mark);
  }
  return count;
}

// Runs reversi with `arguments` and standard input from a pipe kept open
// until `Finish`, so that a test may kill it while it works.  Its standard
// output goes to a pipe of ours (unread: a few lines fit) when `output_pipe`,
// else to the null device.
class HostRun {
 public:
  HostRun(const std::vector<std::string>& arguments, const std::string& input,
          bool output_pipe = false) {
    int in[2];
    int out[2] = {-1, -1};
    EXPECT_EQ(pipe(in), 0);
    if (output_pipe) EXPECT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    if (output_pipe) {
      posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
      posix_spawn_file_actions_addclose(&actions, out[0]);
    } else {
      posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> words = {REVERSI_BINARY};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    EXPECT_EQ(posix_spawn(&pid_, REVERSI_BINARY, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    input_ = in[1];
    if (output_pipe) close(out[1]);
    output_ = out[0];
    EXPECT_EQ(write(input_, input.data(), input.size()), static_cast<ssize_t>(input.size()));
  }
  ~HostRun() {
    Finish();
    if (output_ >= 0) close(output_);
  }
  void Kill() { kill(pid_, SIGKILL); }
  // Closes its input and its output (as a GUI that quits does) and waits up
  // to `seconds` for it to end; false when it is still running (then it is
  // killed).
  bool EndsWithin(double seconds) {
    if (input_ >= 0) close(input_);
    input_ = -1;
    if (output_ >= 0) close(output_);
    output_ = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
      if (waitpid(pid_, &status_, WNOHANG) == pid_) {
        pid_ = -1;
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    Kill();
    Finish();
    return false;
  }
  // Closes its input and waits for it.
  int Finish() {
    if (input_ >= 0) close(input_);
    input_ = -1;
    if (pid_ > 0) waitpid(pid_, &status_, 0);
    pid_ = -1;
    return status_;
  }

 private:
  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  int status_ = 0;
};

// Waits until two processes named `name` that the host started are there.
inline bool Started(const std::string& mark, const std::string& name) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (CountMarked(mark, name) < 2) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace host_test
