#pragma once
// What the host and a plug-in worker say to each other (see wire.h for the
// framing).  The worker loads the plug-in and introduces it (Hello, or
// LoadFailed), then answers one request at a time:
//   RvsThink -> RvsReply, ZugThink (a ZugRequest) -> ZugReply,
//   RvsMoveValues -> RvsMoveValuesReply, ZugMoveValues -> ZugMoveValuesReply:
//     the engine's value of every legal move (own_move_values.h),
//   About / Setup (window argument null) -> DialogResult,
//   ScriptedSetup -> ScriptedSetupReply: zug_setup with its dialog worked by
//     the request's steps (platform/linux/dialog_script.h),
//   Quit: zug_finish where exported, then unload; no answer.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "host/plugins/zug_codec.h"
#include "host/process/wire.h"

namespace host {

enum class Interface { kRvs = 1, kZug = 2 };

// The exports a host knows, one bit each.
enum ExportBit : uint32_t {
  kRvsThink = 1u << 0,
  kRvsInfo = 1u << 1,
  kRvsVersion = 1u << 2,
  kRvsClientOpeningBook = 1u << 3,
  kZugThink = 1u << 8,
  kZugName = 1u << 9,
  kZugVersion = 1u << 10,
  kZugAbout = 1u << 11,
  kZugSetup = 1u << 12,
  kZugInit = 1u << 13,
  kZugFinish = 1u << 14,
};

struct ExportName {
  ExportBit bit;
  const char* name;
};

inline constexpr ExportName kKnownExports[] = {
    {kRvsThink, "RvsThink"},      {kRvsInfo, "RvsInfo"},
    {kRvsVersion, "RvsVersion"},  {kRvsClientOpeningBook, "RvsClientOpeningBook"},
    {kZugVersion, "zug_version"}, {kZugName, "zug_name"},
    {kZugAbout, "zug_about"},     {kZugThink, "zug_think"},
    {kZugSetup, "zug_setup"},     {kZugInit, "zug_init"},
    {kZugFinish, "zug_finish"},
};

// Replies and remarks longer than this are cut: no engine writes more than a
// few dozen bytes, and an unterminated string must not be read for ever.
constexpr size_t kMaxPluginText = 4096;

struct Hello {
  Interface interface = Interface::kRvs;
  uint32_t exports = 0;  // ExportBit mask
  std::string name;      // the plug-in's bytes, Shift-JIS
  std::optional<int64_t> version;
  std::string sandbox;  // what of the worker's sandbox is in force (EnterSandbox)
};

struct LoadFailed {
  std::string reason;
};

struct RvsThinkRequest {
  std::string position_string;
};

struct RvsThinkReply {
  std::optional<std::string> reply;  // nullopt: RvsThink returned a null pointer
};

// The answer the plug-in would give for each legal move, as its own search
// values that move; nullopt when the plug-in is none of our engines' builds
// (or its answer to the position is not the best of them).
struct RvsMoveValuesRequest {
  std::string position_string;
};
struct RvsMoveValuesReply {
  std::optional<std::vector<std::string>> replies;
};
struct ZugMoveValuesRequest {
  ZugRequest think;
};
struct ZugMoveValuesReply {
  std::optional<std::vector<ZugReply>> replies;
};

struct AboutRequest {};
struct SetupRequest {};
struct DialogResult {
  int64_t value = 0;
};
struct QuitRequest {};

// The script's steps, and what zug_setup returned with the lines the dialog
// layer wrote.  `worked` is false where dialogs cannot be worked by a
// script (Windows, whose dialogs are the system's).
struct ScriptedSetupRequest {
  std::string steps;
};
struct ScriptedSetupReply {
  bool worked = false;
  int64_t value = 0;
  std::string shown;
};

template <>
struct Wire<Hello> {
  static constexpr MessageKind kKind = MessageKind::kHello;
  static auto Fields(auto& m) {
    return std::tie(m.interface, m.exports, m.name, m.version, m.sandbox);
  }
};
template <>
struct Wire<LoadFailed> {
  static constexpr MessageKind kKind = MessageKind::kLoadFailed;
  static auto Fields(auto& m) { return std::tie(m.reason); }
};
template <>
struct Wire<RvsThinkRequest> {
  static constexpr MessageKind kKind = MessageKind::kRvsThink;
  static auto Fields(auto& m) { return std::tie(m.position_string); }
};
template <>
struct Wire<RvsThinkReply> {
  static constexpr MessageKind kKind = MessageKind::kRvsReply;
  static auto Fields(auto& m) { return std::tie(m.reply); }
};
template <>
struct Wire<ZugRequest> {
  static constexpr MessageKind kKind = MessageKind::kZugThink;
  static auto Fields(auto& m) {
    return std::tie(m.board, m.own_colour, m.opponent_colour, m.move_x, m.move_y);
  }
};
template <>
struct Wire<ZugReply> {
  static constexpr MessageKind kKind = MessageKind::kZugReply;
  static auto Fields(auto& m) { return std::tie(m.move_x, m.move_y, m.remark); }
};
template <>
struct Wire<RvsMoveValuesRequest> {
  static constexpr MessageKind kKind = MessageKind::kRvsMoveValues;
  static auto Fields(auto& m) { return std::tie(m.position_string); }
};
template <>
struct Wire<RvsMoveValuesReply> {
  static constexpr MessageKind kKind = MessageKind::kRvsMoveValuesReply;
  static auto Fields(auto& m) { return std::tie(m.replies); }
};
template <>
struct Wire<ZugMoveValuesRequest> {
  static constexpr MessageKind kKind = MessageKind::kZugMoveValues;
  static auto Fields(auto& m) { return std::tie(m.think); }
};
template <>
struct Wire<ZugMoveValuesReply> {
  static constexpr MessageKind kKind = MessageKind::kZugMoveValuesReply;
  static auto Fields(auto& m) { return std::tie(m.replies); }
};
template <>
struct Wire<AboutRequest> {
  static constexpr MessageKind kKind = MessageKind::kAbout;
  static auto Fields(auto&) { return std::tie(); }
};
template <>
struct Wire<SetupRequest> {
  static constexpr MessageKind kKind = MessageKind::kSetup;
  static auto Fields(auto&) { return std::tie(); }
};
template <>
struct Wire<DialogResult> {
  static constexpr MessageKind kKind = MessageKind::kDialogResult;
  static auto Fields(auto& m) { return std::tie(m.value); }
};
template <>
struct Wire<ScriptedSetupRequest> {
  static constexpr MessageKind kKind = MessageKind::kScriptedSetup;
  static auto Fields(auto& m) { return std::tie(m.steps); }
};
template <>
struct Wire<ScriptedSetupReply> {
  static constexpr MessageKind kKind = MessageKind::kScriptedSetupReply;
  static auto Fields(auto& m) { return std::tie(m.worked, m.value, m.shown); }
};
template <>
struct Wire<QuitRequest> {
  static constexpr MessageKind kKind = MessageKind::kQuit;
  static auto Fields(auto&) { return std::tie(); }
};

// Runs in the worker process: loads `path`, serves requests on `host_channel` until the
// host says quit or goes away.  Returns the process exit code.
int ServePlugin(Channel& host_channel, const std::string& path, const std::string& sandbox);

}  // namespace host
