// The process layer against a child whose behaviour we choose: how children
// start, talk, time out and end, on whatever platform the host is built for.
#include "host/process/child_process.h"

#include <gtest/gtest.h>

#include <string>

#include "host/process/wire.h"

namespace host {
namespace {

ChildLaunch Child(ChildLaunch::Kind kind, std::vector<std::string> arguments) {
  ChildLaunch launch;
  launch.kind = kind;
  launch.program = PROCESS_CHILD;
  launch.arguments = std::move(arguments);
  return launch;
}

ChildLaunch Engine(std::vector<std::string> arguments) {
  return Child(ChildLaunch::Kind::kEngine, std::move(arguments));
}

// Reads until a line end or the end of the stream.  A line ends in "\n"
// (the child's C run-time writes "\r\n" on Windows, as engines there do).
std::string ReadLine(ChildProcess& child, Deadline deadline) {
  std::string text;
  while (text.find('\n') == std::string::npos) {
    if (child.ReadSome(&text, 4096, deadline) != Channel::Read::kData) break;
  }
  if (const size_t end = text.find("\r\n"); end != std::string::npos) text.erase(end, 1);
  return text;
}

TEST(ChildProcess, AnEngineTalksOverItsStandardStreams) {
  ChildProcess child;
  std::string error;
  ASSERT_TRUE(child.Start(Engine({"echo"}), &error)) << error;
  ASSERT_TRUE(child.channel().Write("hello\n"));
  EXPECT_EQ(ReadLine(child, DeadlineIn(10.0)), "hello\n");
  child.channel().CloseWrite();  // the end of its input ends it
  std::string rest;
  EXPECT_EQ(child.ReadSome(&rest, 4096, DeadlineIn(10.0)), Channel::Read::kClosed);
  EXPECT_EQ(child.DescribeEnd(10.0), "exited with status 0");
  EXPECT_FALSE(child.running());
}

TEST(ChildProcess, HowItEndedIsSaidWithTheLastLineOfStandardError) {
  struct Case {
    std::vector<std::string> arguments;
    std::string start_of_description;
  };
  const Case cases[] = {
    {{"exit", "3"}, "exited with status 3 (stderr: leaving with 3)"},
#if defined(_WIN32)
    // The MinGW C run-time's abort() exits with status 3: an engine's
    // abort looks like exit(3) on Windows.
    {{"abort"}, "exited with status 3"},
#else
    {{"abort"}, "aborted"},
#endif
  };
  for (const Case& c : cases) {
    ChildProcess child;
    std::string error;
    ASSERT_TRUE(child.Start(Engine(c.arguments), &error)) << error;
    std::string output;
    EXPECT_EQ(child.ReadSome(&output, 4096, DeadlineIn(10.0)), Channel::Read::kClosed);
    EXPECT_EQ(child.DescribeEnd(10.0).rfind(c.start_of_description, 0), 0u)
        << c.arguments[0] << ": " << child.DescribeEnd(0.0);
  }
}

TEST(ChildProcess, AProgramThatCannotRunIsAnErrorAtStart) {
  ChildProcess child;
  ChildLaunch launch = Engine({});
  launch.program = "no-such-program-anywhere";
  std::string error;
  EXPECT_FALSE(child.Start(launch, &error));
  EXPECT_EQ(error.rfind("cannot run no-such-program-anywhere: ", 0), 0u) << error;
  EXPECT_FALSE(child.running());

  launch = Engine({"echo"});
  launch.directory = "/no/such/folder";
  EXPECT_FALSE(child.Start(launch, &error));
  EXPECT_FALSE(child.running());
}

TEST(ChildProcess, AReadTimesOutAndStopEndsAHangingChild) {
  ChildProcess child;
  std::string error;
  ASSERT_TRUE(child.Start(Engine({"hang"}), &error)) << error;
  std::string output;
  EXPECT_EQ(child.ReadSome(&output, 4096, DeadlineIn(0.2)), Channel::Read::kTimedOut);
  EXPECT_TRUE(child.running());
  child.Stop(0.1);
  EXPECT_FALSE(child.running());
  child.Stop(0.1);  // again: nothing left to do
}

TEST(ChildProcess, MuchOnStandardErrorNeverStallsTheAnswer) {
  ChildProcess child;
  std::string error;
  ASSERT_TRUE(child.Start(Engine({"flood"}), &error)) << error;
  EXPECT_EQ(ReadLine(child, DeadlineIn(20.0)), "done\n");
}

TEST(ChildProcess, AWorkerSpeaksMessagesOnAChannelOfItsOwn) {
  ChildProcess child;
  std::string error;
  ASSERT_TRUE(child.Start(Child(ChildLaunch::Kind::kWorker, {"reply"}), &error)) << error;
  const Message sent{MessageKind::kRvsThink, std::string("F5\0binary", 9)};
  ASSERT_TRUE(SendMessage(child.channel(), sent));
  Message received;
  ASSERT_EQ(ReceiveMessage(child.channel(), received, DeadlineIn(10.0)), ReceiveStatus::kOk);
  EXPECT_EQ(received.kind, sent.kind);
  EXPECT_EQ(received.body, sent.body);
  child.Stop(10.0);  // the end of its input ends it
  EXPECT_FALSE(child.running());
}

TEST(ChildProcess, WaitReadableNamesTheChildThatSpoke) {
  ChildProcess quiet;
  ChildProcess talker;
  std::string error;
  ASSERT_TRUE(quiet.Start(Engine({"hang"}), &error)) << error;
  ASSERT_TRUE(talker.Start(Engine({"echo"}), &error)) << error;
  std::vector<Channel*> channels = {&quiet.channel(), &talker.channel()};
  EXPECT_TRUE(WaitReadable(channels, DeadlineIn(0.1)).empty());
  ASSERT_TRUE(talker.channel().Write("ping\n"));
  EXPECT_EQ(WaitReadable(channels, DeadlineIn(10.0)), std::vector<size_t>{1});
}

}  // namespace
}  // namespace host
