// A child for the process layer's tests, in portable C++ only so that it
// builds and behaves the same on every platform the host runs on.
//   process_child echo           lines from standard input back, until its end
//   process_child exit N         "leaving with N" on standard error, then exit N
//   process_child abort          std::abort()
//   process_child hang           sleeps until killed
//   process_child flood          1 MiB on standard error, then "done" on standard output
//   process_child reply          (a worker) each message from the host back, until its end
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "host/process/child_process.h"
#include "host/process/wire.h"

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "echo") {
    std::string line;
    while (std::getline(std::cin, line)) std::cout << line << std::endl;
    return 0;
  }
  if (mode == "exit" && argc == 3) {
    std::fprintf(stderr, "first line\nleaving with %s\n", argv[2]);
    return std::atoi(argv[2]);
  }
  if (mode == "abort") std::abort();
  if (mode == "hang") {
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(60));
  }
  if (mode == "flood") {
    const std::string block(1024, 'x');
    for (int i = 0; i < 1024; ++i) std::fwrite(block.data(), 1, block.size(), stderr);
    std::cout << "done" << std::endl;
    return 0;
  }
  if (mode == "reply") {
    host::Channel to_host = host::ChannelToHost();
    host::Message message;
    while (host::ReceiveMessage(to_host, message) == host::ReceiveStatus::kOk)
      host::SendMessage(to_host, message);
    return 0;
  }
  std::fprintf(stderr, "process_child: unknown mode\n");
  return 2;
}
