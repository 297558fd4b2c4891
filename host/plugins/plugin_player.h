#pragma once
// A loaded plug-in as a player of games.
#include <memory>
#include <string>

#include "host/player/player.h"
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

  Plugin& plugin() { return *plugin_; }

 private:
  std::unique_ptr<Plugin> plugin_;
};

}  // namespace host
