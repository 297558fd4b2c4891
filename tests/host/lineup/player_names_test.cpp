// Which player a name stands for when plug-ins, engine programs and the
// engines of an engines file may all be named.
#include "host/lineup/player_names.h"

#include <gtest/gtest.h>

#include <fstream>

#include "host/plugins/plugin_files.h"
#include "host_test_support.h"

namespace {

TEST(PlayerNames, APluginWinsOverAnEngineOfTheSameNameAndErrorsSayWhichKind) {
  host_test::TempDir dir;
  host::SetExtraPluginFolders({PLUGIN_DIR});
  const std::string file = dir.path() + "/engines.json";
  std::ofstream(file) << R"([{"name": "otter", "protocol": "gtp", "command": "fake-otter"},
                              {"name": "Faker", "protocol": "nboard", "command": "fake"}])";
  const std::string broken = dir.path() + "/broken.json";
  std::ofstream(broken) << "[{";
  const host::EnginesFile given{file, true};
  const host::EnginesFile by_default{file, false};
  const struct {
    std::string name;
    host::EnginesFile engines;
    std::optional<std::string> source;  // of the player found
    bool malformed;
    std::string error_start;  // of the message, without a player argument
  } cases[] = {
      {"Otter", given, host_test::OtterPath(), false, ""},
      {"faker", given, "nboard[name=Faker]:fake", false, ""},
      {"faker", by_default, "nboard[name=Faker]:fake", false, ""},
      {"gtp:edax -q", given, "gtp:edax -q", false, ""},
      {"gtp[depth=4]:edax", given, std::nullopt, true, "gtp[depth=4]:edax: depth is an NBoard"},
      {"Nobody", given, std::nullopt, false, "Nobody: no such plug-in"},
      // A file the user named is read even when the name is a plug-in's.
      {"Otter", {broken, true}, std::nullopt, false, broken},
      {"Otter", {broken, false}, host_test::OtterPath(), false, ""},
      {"Otter", {dir.path() + "/none.json", false}, host_test::OtterPath(), false, ""},
  };
  for (const auto& c : cases) {
    host::PlayerNameError error;
    const std::optional<host::PlayerSpec> player =
        host::ResolvePlayerName(c.name, c.engines, &error);
    EXPECT_EQ(player.has_value(), c.source.has_value()) << c.name << ": " << error.message;
    if (player && c.source) EXPECT_EQ(player->source, *c.source) << c.name;
    if (c.source) continue;
    EXPECT_EQ(error.malformed, c.malformed) << c.name;
    EXPECT_EQ(error.message.rfind(c.error_start, 0), 0u) << c.name << ": " << error.message;
  }
  host::SetExtraPluginFolders({});
}

}  // namespace
