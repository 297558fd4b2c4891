// The Win32 process layer: arguments reach an engine program as they were,
// how a child ended is said in words, a missing program is an error, a
// child's own children end with it, and reads keep their deadlines.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <sstream>

#include "host/process/child_process.h"
#include "host/process/program_location.h"
#include "host/system/system_error.h"

namespace {

using namespace host;

std::string EchoProgram() {
  return (std::filesystem::path(ProgramFolder()) / ARGUMENT_ECHO).string();
}

bool StartEcho(ChildProcess& child, const std::vector<std::string>& arguments) {
  ChildLaunch launch;
  launch.kind = ChildLaunch::Kind::kEngine;
  launch.program = EchoProgram();
  launch.arguments = arguments;
  std::string error;
  const bool started = child.Start(launch, &error);
  EXPECT_TRUE(started) << error;
  return started;
}

// Everything the child writes until it closes its output.
std::string ReadAll(ChildProcess& child) {
  std::string out;
  while (child.ReadSome(&out, 4096, DeadlineIn(30.0)) == Channel::Read::kData) {
  }
  return out;
}

TEST(Win32Process, ArgumentsArriveAsTheyWere) {
  const std::vector<std::string> words = {"plain",      "with space",          "quote\"inside",
                                          "trailing\\", "two\\\\ \"quoted\"",  "",
                                          "tab\there",  "\\\\server\\share\\", "日本語 テキスト"};
  ChildProcess child;
  std::vector<std::string> arguments = {"args"};
  arguments.insert(arguments.end(), words.begin(), words.end());
  ASSERT_TRUE(StartEcho(child, arguments));
  std::string expected;
  for (const std::string& word : words) expected += "[" + word + "]\r\n";
  EXPECT_EQ(ReadAll(child), expected);
  EXPECT_EQ(child.DescribeEnd(10.0), "exited with status 0");
}

TEST(Win32Process, HowAChildEndedIsSaidInWords) {
  struct Case {
    std::vector<std::string> arguments;
    std::string described;
  };
  const Case cases[] = {
      {{"exit", "3"}, "exited with status 3"},
      {{"crash"}, "crashed with 0xC0000005 (access violation)"},
      {{"stderr", "last words"}, "exited with status 4 (stderr: last words)"},
  };
  for (const Case& c : cases) {
    ChildProcess child;
    ASSERT_TRUE(StartEcho(child, c.arguments));
    ReadAll(child);
    EXPECT_EQ(child.DescribeEnd(10.0), c.described) << c.arguments[0];
    EXPECT_FALSE(child.running());
  }
}

TEST(Win32Process, ExitCodesInWords) {
  EXPECT_EQ(DescribeExitCode(0), "exited with status 0");
  EXPECT_EQ(DescribeExitCode(0xC00000FD), "crashed with 0xC00000FD (stack overflow)");
  EXPECT_EQ(DescribeExitCode(0xC0000409), "aborted with 0xC0000409 (abort or fast fail)");
  EXPECT_EQ(DescribeExitCode(0xC0001234), "crashed with 0xC0001234");
}

TEST(Win32Process, AProgramThatIsNotThereIsAnError) {
  ChildProcess child;
  ChildLaunch launch;
  launch.kind = ChildLaunch::Kind::kEngine;
  launch.program = "no-such-engine-program";
  std::string error;
  EXPECT_FALSE(child.Start(launch, &error));
  EXPECT_EQ(error.rfind("cannot run no-such-engine-program: ", 0), 0u) << error;
  EXPECT_FALSE(child.running());
}

TEST(Win32Process, WhatAChildStartedEndsWithIt) {
  ChildProcess child;
  ASSERT_TRUE(StartEcho(child, {"spawn"}));
  std::string line;
  while (line.find('\n') == std::string::npos &&
         child.ReadSome(&line, 4096, DeadlineIn(30.0)) == Channel::Read::kData) {
  }
  const DWORD grandchild_id = std::stoul(line);
  HANDLE grandchild = OpenProcess(SYNCHRONIZE, FALSE, grandchild_id);
  ASSERT_NE(grandchild, nullptr);
  EXPECT_EQ(WaitForSingleObject(grandchild, 0), WAIT_TIMEOUT);
  child.Stop(0.0);
  EXPECT_EQ(WaitForSingleObject(grandchild, 10000), WAIT_OBJECT_0);
  CloseHandle(grandchild);
}

TEST(Win32Process, ReadsKeepTheirDeadlineAndWaitsSeeWhoSpoke) {
  ChildProcess silent, talker;
  ASSERT_TRUE(StartEcho(silent, {"sleep"}));
  ASSERT_TRUE(StartEcho(talker, {"echo"}));
  std::string out;
  EXPECT_EQ(silent.ReadSome(&out, 4096, DeadlineIn(0.2)), Channel::Read::kTimedOut);
  ASSERT_TRUE(talker.channel().Write("hello\n"));
  std::vector<size_t> ready;
  const Deadline deadline = DeadlineIn(30.0);
  while (ready.empty() && Clock::now() < *deadline) {
    ready = WaitReadable({&silent.channel(), &talker.channel()}, deadline);
  }
  EXPECT_EQ(ready, std::vector<size_t>{1});
  while (out.find('\n') == std::string::npos &&
         talker.ReadSome(&out, 4096, DeadlineIn(30.0)) == Channel::Read::kData) {
  }
  EXPECT_EQ(out, "hello\r\n");
  // Our end closed for writing: the peer reads the end of its input.
  talker.channel().CloseWrite();
  EXPECT_TRUE(talker.WaitForExit(30.0));
  EXPECT_EQ(talker.DescribeEnd(1.0), "exited with status 0");
}

}  // namespace
