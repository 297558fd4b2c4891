#pragma once
// A plug-in of either interface, loaded in a worker process of its own.  The
// host keeps its side of the contract here: it converts the position to the
// plug-in's form, calls zug_init after loading and zug_finish before
// unloading, and checks every answer against its own board.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/game_board.h"
#include "host/player/player.h"
#include "host/plugins/embedded_version.h"
#include "host/plugins/plugin_protocol.h"
#include "host/process/worker_process.h"

namespace host {

struct PluginInfo {
  std::string path;  // absolute
  Interface interface = Interface::kRvs;
  uint32_t exports = 0;
  std::string name;  // UTF-8; the file stem when the plug-in names nobody
  std::optional<int64_t> version;
  std::string sandbox;  // what of its worker's sandbox is in force
  // The release the file was built as, from its version stamp ("1.1.0");
  // empty for a plug-in that carries none.
  std::string release;
  // Windows: the DLL's machine ("64-bit (x86-64)"), since both kinds load.
  std::string machine;

  bool Has(ExportBit bit) const { return (exports & bit) != 0; }
  std::vector<std::string> ExportNames() const;
  std::string InterfaceName() const { return interface == Interface::kRvs ? "Rvs" : "zug"; }
  std::string FileName() const;
  // "Kite.rvs: <name>, Rvs interface version 1", and on Windows
  // ", 64-bit (x86-64) DLL"
  std::string Describe() const;
  // "1.1.0 (Rvs 103)"; "Rvs 103" without a stamp, "zug" without either.
  std::string VersionText() const;
};

// Why a plug-in of the other system (`format`) cannot be loaded here.
std::string OtherSystemsPlugin(BinaryFormat format);

class Plugin {
 public:
  struct Options {
    std::optional<double> time_limit;  // per move, seconds; none: wait for ever
    // How the plug-in's own dialogs are worked (Setup, About, SetupByRequest).
    WorkerDialogs dialogs = WorkerDialogs::kNone;
  };

  // Loading (the worker's start, the library's own start-up, zug_init) is
  // not a move: with a time limit it may take kLoadSeconds, or the limit if
  // longer, as an external program's start-up may (external_player.h).
  static constexpr double kLoadSeconds = 30.0;

  // Loads the plug-in in a new worker.  nullptr and a one-line `error` when
  // it cannot be loaded or is not a plug-in.
  static std::unique_ptr<Plugin> Load(const std::string& path, const Options& options,
                                      std::string* error);
  ~Plugin();

  const PluginInfo& info() const { return info_; }

  // Asks for a move.  The side to move must have a legal move: the host
  // handles passes itself.  After a failure the engine is dead and every
  // further call fails the same way.
  MoveAnswer Think(const game::Position& position);

  // The answer for each legal move of `position` (Player::EachMove): given
  // by the worker for our own engines' builds only (own_move_values.h).
  // The call may take the time limit once per legal move and once more, as
  // long as asking about the position after each move would.  Fails as
  // Think does.
  MoveAnswers EachMove(const game::Position& position);

  // The zug dialogs (window argument null); their result, or nullopt and an
  // error when the plug-in died.
  std::optional<int64_t> About(std::string* error);
  std::optional<int64_t> Setup(std::string* error);
  // zug_setup with its dialog worked by `steps` (platform/linux/dialog_script.h)
  // in a person's place: what it returned and showed, or nullopt and an
  // error when the plug-in died or gave no answer within `time_limit`
  // seconds.  Needs the plug-in loaded with WorkerDialogs::kRequest.
  std::optional<ScriptedSetupReply> SetupByScript(const std::string& steps, double time_limit,
                                                  std::string* error);

 private:
  Plugin() = default;
  // The worker's reply to `request`, or the failure that ended it (dead_).
  std::optional<Message> Call(const Message& request, MessageKind expected,
                              std::optional<double> time_limit, double* seconds,
                              MoveAnswer* failure);
  template <typename Request>
  std::optional<int64_t> Dialog(std::string* error);

  PluginInfo info_;
  Options options_;
  WorkerProcess worker_;
  std::optional<MoveAnswer> dead_;  // the failure that ended the worker
};

}  // namespace host
