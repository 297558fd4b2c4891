// Loading plug-ins in workers and keeping the host's side of each interface.
#include "host/plugins/plugin.h"

#include <gtest/gtest.h>
#include <link.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include "host/notation/position_text.h"
#include "host/plugins/rvs_codec.h"
#include "host_test_support.h"

namespace {

using host::Plugin;

std::unique_ptr<Plugin> Load(const std::string& path, std::optional<double> limit = std::nullopt) {
  Plugin::Options options;
  options.time_limit = limit;
  std::string error;
  auto engine = Plugin::Load(path, options, &error);
  EXPECT_TRUE(engine) << error;
  return engine;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(EngineLoad, ExplainsFilesThatAreNotPlugins) {
  host_test::TempDir dir;
  const std::string text_file = dir.path() + "/notes.rvs";
  std::ofstream(text_file) << std::string(200, 'x');
  // The headers of a Windows DLL, as a user who took the wrong file has it.
  const std::string windows_dll = dir.path() + "/Kite.rvs";
  std::ofstream(windows_dll, std::ios::binary)
      << "MZ" + std::string(0x3A, '\0') + std::string("\x40\0\0\0PE\0\0", 8);
  // A Windows program: a COFF header whose characteristics lack IMAGE_FILE_DLL.
  const std::string windows_program = dir.path() + "/reversi.exe";
  std::ofstream(windows_program, std::ios::binary)
      << "MZ" + std::string(0x3A, '\0') + std::string("\x40\0\0\0PE\0\0", 8) +
             std::string("\x64\x86\0\0", 4) + std::string(14, '\0') + std::string("\x22\0", 2);
  const std::string not_a_plugin =
      ", not a plug-in (plug-ins are libraries such as Kite.rvs or Bramble.zug)";
  struct Case {
    std::string path;
    std::string error;
  };
  const Case cases[] = {
      {dir.path() + "/missing.zug", dir.path() + "/missing.zug: no such file"},
      {windows_program, windows_program + ": a Windows program" + not_a_plugin},
      {REVERSI_BINARY, std::string(REVERSI_BINARY) + ": a Linux program" + not_a_plugin},
      {dir.path(), dir.path() + ": not a file"},
      {text_file, text_file + ": invalid ELF header"},
      {windows_dll, windows_dll + ": a Windows DLL: the Linux host loads Linux plug-ins "
                                  "(reversi.exe on Windows loads this one)"},
      {std::string(BROKEN_DIR) + "/NotAPlugin.so",
       std::string(BROKEN_DIR) +
           "/NotAPlugin.so: not a plug-in: it exports neither RvsThink nor zug_think"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Plugin::Load(c.path, {}, &error)) << c.path;
    EXPECT_EQ(error, c.error);
  }
}

TEST(EngineLoad, RecognisesTheInterfaceByItsExports) {
  struct Case {
    std::string path;
    host::Interface interface;
    const char* name;
    int64_t version;
    std::vector<std::string> exports;
  };
  const Case cases[] = {
      {host_test::OtterPath(),
       host::Interface::kRvs,
       "Otter",
       103,
       {"RvsThink", "RvsInfo", "RvsVersion"}},
      {host_test::BrokenZugPath(),
       host::Interface::kZug,
       "壊れた",
       101,
       {"zug_version", "zug_name", "zug_about", "zug_think", "zug_setup", "zug_init",
        "zug_finish"}},
  };
  for (const Case& c : cases) {
    auto engine = Load(c.path);
    ASSERT_TRUE(engine);
    EXPECT_EQ(engine->info().interface, c.interface);
    EXPECT_EQ(engine->info().name, c.name);
    EXPECT_EQ(engine->info().version, c.version);
    EXPECT_EQ(engine->info().ExportNames(), c.exports);
  }
}

TEST(EngineZug, InitAfterLoadingCodesPerSideAndFinishBeforeUnloading) {
  host_test::TempDir dir;
  host_test::ScopedEnv env;
  const std::string log = host_test::PluginLogIn(dir, env, "calls.txt");
  env.Set("BROKEN_LOG", log);
  {
    auto engine = Load(host_test::BrokenZugPath());
    ASSERT_TRUE(engine);
    const auto after_f5 = host::ParseTranscript("f5", nullptr)->final;
    const host::MoveAnswer black = engine->Think(game::StartPosition());
    const host::MoveAnswer white = engine->Think(after_f5);
    ASSERT_TRUE(black.ok()) << black.reason;
    ASSERT_TRUE(white.ok()) << white.reason;
    EXPECT_EQ(game::SquareName(black.square), "d3");  // the lowest legal square
    EXPECT_EQ(game::SquareName(white.square), "f4");
    EXPECT_EQ(black.remark, "broken");
    EXPECT_FALSE(black.score);  // the zug interface has no score
  }
  // Own code first, then the opponent's, then what the host stored in the
  // out-parameters: black is 1, white 2, no move (-1, -1).
  EXPECT_EQ(ReadFile(log), "init\nname\nthink 1 2 -1 -1\nthink 2 1 -1 -1\nfinish\n");
}

TEST(EngineRvs, SendsThePositionStringAndReadsTheReply) {
  host_test::TempDir dir;
  host_test::ScopedEnv env;
  const std::string log = host_test::PluginLogIn(dir, env, "calls.txt");
  env.Set("BROKEN_LOG", log);
  {
    auto engine = Load(host_test::BrokenRvsPath());
    ASSERT_TRUE(engine);
    const host::MoveAnswer answer = engine->Think(game::StartPosition());
    ASSERT_TRUE(answer.ok()) << answer.reason;
    EXPECT_EQ(game::SquareName(answer.square), "d3");
    EXPECT_EQ(answer.score, 1.5);
  }
  EXPECT_EQ(ReadFile(log), "info\nthink " + host::ToPositionString(game::StartPosition()) + "\n");
}

TEST(EngineText, RemarksAreUtf8WithoutControlCharacters) {
  host_test::ScopedEnv env;
  env.Set("BROKEN_ZUG_MODE", "control").Set("BROKEN_RVS_MODE", "null");
  auto zug = Load(host_test::BrokenZugPath());
  ASSERT_TRUE(zug);
  const host::MoveAnswer answer = zug->Think(game::StartPosition());
  ASSERT_TRUE(answer.ok());
  EXPECT_EQ(answer.remark.find('\x1b'), std::string::npos);
  EXPECT_EQ(answer.remark.find('\x07'), std::string::npos);
  EXPECT_NE(answer.remark.find("ok"), std::string::npos);

  env.Set("BROKEN_ZUG_MODE", "null");
  auto null_remark = Load(host_test::BrokenZugPath());
  const host::MoveAnswer quiet = null_remark->Think(game::StartPosition());
  EXPECT_TRUE(quiet.ok()) << quiet.reason;
  EXPECT_EQ(quiet.remark, "");
}

TEST(EngineFailure, ADeadWorkerKeepsItsReasonAndOthersGoOn) {
  host_test::ScopedEnv env;
  env.Set("BROKEN_ZUG_MODE", "abort");
  auto broken = Load(host_test::BrokenZugPath());
  auto otter = Load(host_test::OtterPath());
  ASSERT_TRUE(broken && otter);
  const host::MoveAnswer first = broken->Think(game::StartPosition());
  EXPECT_EQ(first.failure, host::Failure::kCrashed);
  EXPECT_EQ(first.reason, "aborted with SIGABRT (Aborted)");
  const host::MoveAnswer again = broken->Think(game::StartPosition());
  EXPECT_EQ(again.reason, first.reason);
  EXPECT_TRUE(otter->Think(game::StartPosition()).ok());
  std::string error;
  EXPECT_FALSE(broken->About(&error));
  EXPECT_EQ(error, first.reason);
}

TEST(EngineFailure, TheTimeLimitEndsAnEndlessLoop) {
  host_test::ScopedEnv env;
  env.Set("BROKEN_RVS_MODE", "hang");
  auto engine = Load(host_test::BrokenRvsPath(), 0.2);
  ASSERT_TRUE(engine);
  const host::MoveAnswer answer = engine->Think(game::StartPosition());
  EXPECT_EQ(answer.failure, host::Failure::kTimedOut);
  EXPECT_GE(answer.seconds, 0.2);
  EXPECT_EQ(answer.reason, "exceeded the time limit of 0.2 s");
}

// The host has threads (the web server, the game pool), and one of them may
// hold a lock of the C library at the moment another starts a worker.  Here a
// thread sits inside dl_iterate_phdr, which holds the loader's lock that
// dlopen needs: a worker that were a bare fork of the host would wait for it
// for ever.
TEST(EngineWorker, LoadsWhileAnotherThreadHoldsTheLoadersLock) {
  // The host itself loads the text converter on first use: before the lock.
  ASSERT_TRUE(Load(host_test::OtterPath()));
  static std::atomic<int> stage{0};  // 1: the lock is held, 2: let it go
  stage = 0;
  std::thread holder([] {
    dl_iterate_phdr(
        [](dl_phdr_info*, size_t, void*) {
          stage = 1;
          while (stage != 2) std::this_thread::yield();
          return 1;
        },
        nullptr);
  });
  while (stage != 1) std::this_thread::yield();
  auto engine = Load(host_test::OtterPath(), 30.0);
  const bool answered = engine && engine->Think(game::StartPosition()).ok();
  stage = 2;
  holder.join();
  EXPECT_TRUE(answered);
}

TEST(EngineDialogs, AboutAndSetupReturnThePluginsResult) {
  host_test::ScopedEnv env;
  env.Set("BROKEN_ZUG_ABOUT", "7").Set("BROKEN_ZUG_SETUP", "0");
  auto engine = Load(host_test::BrokenZugPath());
  ASSERT_TRUE(engine);
  std::string error;
  EXPECT_EQ(engine->About(&error), 7);
  EXPECT_EQ(engine->Setup(&error), 0);
  // Still thinks after its dialogs.
  EXPECT_TRUE(engine->Think(game::StartPosition()).ok());
}

}  // namespace
