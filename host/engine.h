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
#include "host/plugin_protocol.h"
#include "host/worker_process.h"

namespace host {

struct PluginInfo {
  std::string path;  // absolute
  Interface interface = Interface::kRvs;
  uint32_t exports = 0;
  std::string name;  // UTF-8; the file stem when the plug-in names nobody
  std::optional<int64_t> version;

  bool Has(ExportBit bit) const { return (exports & bit) != 0; }
  std::vector<std::string> ExportNames() const;
  std::string InterfaceName() const { return interface == Interface::kRvs ? "Rvs" : "zug"; }
  std::string FileName() const;
};

enum class Failure {
  kNone,
  kCrashed,    // the worker died (signal, exit) or garbled the connection
  kTimedOut,   // no answer within the time limit
  kIllegal,    // an occupied or non-capturing square, or one off the board
  kNoMove,     // no move although the side to move has one
  kRejected,   // the Rvs plug-in refused the PositionString
  kMalformed,  // not a move reply at all
  kResigned,   // a person gave the game up
};

struct EngineAnswer {
  Failure failure = Failure::kNone;
  int square = -1;              // the legal move when failure is kNone
  std::string remark;           // UTF-8, safe to print
  std::optional<double> score;  // Rvs only: the zug interface has none
  double seconds = 0.0;         // wall-clock time of the call
  std::string reason;           // what went wrong, for people and records

  bool ok() const { return failure == Failure::kNone; }
};

class Engine {
 public:
  struct Options {
    std::optional<double> time_limit;  // per move, seconds; none: wait for ever
    bool keep_terminal = false;        // for the plug-in's own dialogs
  };

  // Loads the plug-in in a new worker.  nullptr and a one-line `error` when
  // it cannot be loaded or is not a plug-in.
  static std::unique_ptr<Engine> Load(const std::string& path, const Options& options,
                                      std::string* error);
  ~Engine();

  const PluginInfo& info() const { return info_; }

  // Asks for a move.  The side to move must have a legal move: the host
  // handles passes itself.  After a failure the engine is dead and every
  // further call fails the same way.
  EngineAnswer Think(const game::Position& position);

  // The zug dialogs (window argument null); their result, or nullopt and an
  // error when the plug-in died.
  std::optional<int64_t> About(std::string* error);
  std::optional<int64_t> Setup(std::string* error);

 private:
  Engine() = default;
  EngineAnswer Judge(const game::Position& position, const Message& reply);
  std::optional<int64_t> Dialog(char type, std::string* error);

  PluginInfo info_;
  Options options_;
  WorkerProcess worker_;
  std::optional<EngineAnswer> dead_;  // the failure that ended the worker
};

}  // namespace host
