// The engines' bench: each engine's answers to the bench positions, pinned
// by their signatures so that a faster engine cannot change an answer
// unnoticed, and the command's report of an engine that fails.
#include "host/engine_bench/engine_bench.h"

#include <gtest/gtest.h>

#include <sstream>

#include "host/cli/commands.h"
#include "host/notation/position_text.h"
#include "host_test_support.h"

namespace {

TEST(EngineBench, EveryPositionHasAMoveForTheSideToMove) {
  for (const std::string& transcript : host::BenchPositions()) {
    std::string error;
    const std::optional<host::Line> line = host::ParseTranscript(transcript, &error);
    ASSERT_TRUE(line) << transcript << ": " << error;
    EXPECT_NE(game::LegalMoves(line->final), 0u) << transcript;
  }
}

// If one of these changes, that engine now answers some bench position
// differently: `reversi bench` shows which engine, and comparing its moves
// position by position (`reversi think`) shows where.
TEST(EngineBench, SignaturesOfTheFourEngines) {
  host_test::TempDir config;
  host_test::ScopedEnv env;
  env.Set("XDG_CONFIG_HOME", config.path());  // Bramble with its default settings
  struct Case {
    const char* plugin;
    const char* signature;
  };
  const Case cases[] = {
      {"Bramble.zug", "62b5f55ed08e14da"},
      {"Ember.zug", "9f13dd18eaca0e61"},
      {"Kite.rvs", "0155b9049c79db43"},
      {"Otter.rvs", "f4fc7c13bf5df8e4"},
  };
  for (const Case& c : cases) {
    std::string error;
    const std::optional<host::EngineBench> bench =
        host::RunEngineBench(host_test::Player(std::string(PLUGIN_DIR) + "/" + c.plugin), &error);
    ASSERT_TRUE(bench) << error;
    EXPECT_EQ(bench->failure, "") << c.plugin;
    EXPECT_EQ(bench->answered, static_cast<int>(host::BenchPositions().size())) << c.plugin;
    EXPECT_EQ(host::SignatureText(bench->signature), c.signature) << c.plugin;
  }
}

TEST(EngineBench, AnEngineThatFailsIsReportedAndEndsWithStatusOne) {
  host_test::ScopedEnv env;
  env.Set("BROKEN_RVS_MODE", "illegal");
  std::istringstream in;
  std::ostringstream out;
  std::ostringstream err;
  const int status =
      host::RunCommand({"bench", host_test::BrokenRvsPath(), host_test::OtterPath()}, in, out, err);
  EXPECT_EQ(status, 1);
  EXPECT_NE(out.str().find("\nBroken.rvs            0 "), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("\nOtter.rvs            13 "), std::string::npos) << out.str();
  EXPECT_EQ(err.str().rfind("reversi: Broken.rvs position 1: ", 0), 0u) << err.str();

  std::ostringstream none_out;
  std::ostringstream none_err;
  EXPECT_EQ(host::RunCommand({"bench", "Nobody"}, in, none_out, none_err), 1);
  EXPECT_EQ(none_err.str().rfind("reversi: Nobody: no such plug-in (looked in ", 0), 0u)
      << none_err.str();
}

}  // namespace
