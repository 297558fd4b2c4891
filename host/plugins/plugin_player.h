#pragma once
// A loaded plug-in as a player of games.
#include <memory>
#include <string>

#include "host/player/player.h"
#include "host/player/player_kind.h"
#include "host/plugins/plugin.h"
#include "host/plugins/plugin_values.h"

namespace host {

class PluginPlayer : public Player {
 public:
  explicit PluginPlayer(std::unique_ptr<Plugin> plugin) : plugin_(std::move(plugin)) {}

  std::string Name() const override { return plugin_->info().name; }
  std::string Source() const override { return plugin_->info().FileName(); }
  std::string Description() const override { return plugin_->info().Describe(); }
  std::string Version() const override { return plugin_->info().VersionText(); }
  MoveAnswer Move(const GameSoFar& game) override { return plugin_->Think(game.current); }
  ValueReport Values() const override { return PluginValueReport(plugin_->info()); }
  MoveAnswers EachMove(const GameSoFar& game) override { return plugin_->EachMove(game.current); }

  Plugin& plugin() { return *plugin_; }

 private:
  std::unique_ptr<Plugin> plugin_;
};

// The player of the plug-in file `path` (found already: host/lineup/
// resolves names), labelled by its file's stem.
PlayerSpec PluginSpec(const std::string& path);

// The plug-ins' row of the player kinds' table: each opened in a worker
// process of its own.
const PlayerKind& PluginKind();

}  // namespace host
