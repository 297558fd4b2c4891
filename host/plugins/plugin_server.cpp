// The worker side: everything here runs in the worker process
// (reversi-worker plugin PATH), next to the plug-in, so that nothing the
// plug-in does can harm the host.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>

#if !defined(_WIN32)
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#endif

#include "host/plugins/own_move_values.h"
#include "host/plugins/plugin_protocol.h"
#include "host/process/wire.h"
#include "host/system/path_text.h"
#include "host/system/shared_library.h"
#include "platform/linux/dialog_script.h"
#include "rvs/rvs_interface.h"
#include "zug/zug_interface.h"

namespace host {

namespace {

// The loaded library and what was found in it. A function pointer stays null when the library
// lacks that export, so it is tested before a call; `exports` records the same findings as a mask
// for Hello. The pointers lead into `library` and must not be used once it is closed.
struct Plugin {
  SharedLibrary library;
  Interface interface = Interface::kRvs;
  uint32_t exports = 0;
  RvsThinkFunction rvs_think = nullptr;
  RvsInfoFunction rvs_info = nullptr;
  RvsVersionFunction rvs_version = nullptr;
  ZugThinkFunction zug_think = nullptr;
  ZugNameFunction zug_name = nullptr;
  ZugVersionFunction zug_version = nullptr;
  ZugAboutFunction zug_about = nullptr;
  ZugSetupFunction zug_setup = nullptr;
  ZugInitFunction zug_init = nullptr;
  ZugFinishFunction zug_finish = nullptr;
  OwnEngine own = OwnEngine::kNone;  // which of our engines' builds it is
};

// Looks up one export and sets its bit only when it is there. The cast is unchecked, so `Function`
// has to match the real signature, and `bit` has to belong to `name`.
template <typename Function>
Function Find(Plugin& plugin, ExportBit bit, const char* name) {
  void* symbol = plugin.library.Find(name);
  if (symbol) plugin.exports |= bit;
  return reinterpret_cast<Function>(symbol);
}

// Copies the plug-in's string. A null pointer gives nullopt, which stays distinct from an empty
// text; a 5000-byte string gives its first 4096 bytes.
std::optional<std::string> Text(const char* text) {
  if (!text) return std::nullopt;
  return std::string(text, strnlen(text, kMaxPluginText));
}

template <typename T>
bool Send(Channel& host_channel, const T& message) {
  return SendMessage(host_channel, Encode(message));
}

// The result serves as ServePlugin's exit code. It is 0 because the reason travels in LoadFailed,
// not in the exit status.
int Fail(Channel& host_channel, const std::string& reason) {
  Send(host_channel, LoadFailed{reason});
  return 0;
}

RvsThinkReply AnswerRvsThink(const Plugin& plugin, const RvsThinkRequest& request) {
  return {Text(plugin.rvs_think(0, request.position_string.c_str()))};
}

// `request` is taken by value, so the plug-in works on this call's own copy. The move starts as
// the request's coordinates, and a plug-in that writes none leaves them in the reply. Note the
// argument order: the opponent's colour goes before the own one.
ZugReply AnswerZugThink(const Plugin& plugin, ZugRequest request) {
  ZugReply reply;
  reply.move_x = request.move_x;
  reply.move_y = request.move_y;
  reply.remark = Text(plugin.zug_think(0, request.board, request.opponent_colour,
                                       request.own_colour, &reply.move_x, &reply.move_y));
  return reply;
}

// The values are taken only when the plug-in's own answer to the position is
// the best of them, byte for byte: then they come from the search its move
// comes from.
RvsMoveValuesReply AnswerRvsMoveValues(const Plugin& plugin, const RvsMoveValuesRequest& request) {
  if (plugin.own != OwnEngine::kKite) return {};
  const auto own = KiteMoveReplies(request.position_string);
  // Leaving here, before the plug-in is asked, spares a search when there are no values to check.
  if (!own) return {};
  const RvsThinkReply answer = AnswerRvsThink(plugin, {request.position_string});
  // A null answer is nullopt and equals no string, so it gives no values either.
  if (answer.reply != own->replies[own->best]) return {};
  return {own->replies};
}

// The same check for Ember, whose answer has three parts: both coordinates and the remark must
// match the best move's.
ZugMoveValuesReply AnswerZugMoveValues(const Plugin& plugin, const ZugMoveValuesRequest& request) {
  if (plugin.own != OwnEngine::kEmber) return {};
  const auto own = EmberMoveReplies(request.think);
  if (!own) return {};
  const ZugReply answer = AnswerZugThink(plugin, request.think);
  const ZugReply& best = own->replies[own->best];
  if (answer.move_x != best.move_x || answer.move_y != best.move_y ||
      answer.remark != best.remark) {
    return {};
  }
  return {own->replies};
}

// What the dialog layer writes of one setup: a few dialogs of a dozen lines.
constexpr size_t kMaxShownBytes = 64 * 1024;

// zug_setup with its dialog worked by `request`'s steps: they go into one
// end of a socket pair, the dialog layer reads them from the other (named
// in the environment for the call) and writes there what it shows.
ScriptedSetupReply AnswerScriptedSetup(const Plugin& plugin, const ScriptedSetupRequest& request) {
  ScriptedSetupReply reply;
#if defined(_WIN32)
  (void)plugin;
  (void)request;
#else
  int ends[2];
  // The export is tested first, so no sockets are opened for a plug-in without zug_setup. `worked`
  // is still false on this return.
  if (!plugin.zug_setup || socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
    return reply;
  size_t done = 0;
  while (done < request.steps.size()) {
    const ssize_t written =
        write(ends[0], request.steps.data() + done, request.steps.size() - done);
    // An interrupted write is retried; after a partial one `done` marks where the next begins.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    done += static_cast<size_t>(written);
  }
  // Closes only the sending direction: the dialog layer finds the end of the input after the last
  // step, while this end can still read what is shown.
  shutdown(ends[0], SHUT_WR);
  // The variable holds the descriptor's number, which is valid for the plug-in because it runs in
  // this same process.
  setenv(platform::kDialogScriptVariable, std::to_string(ends[1]).c_str(), 1);
  reply.value = plugin.zug_setup(nullptr);
  // Removed at once, so that a later plain Setup does not find a script.
  unsetenv(platform::kDialogScriptVariable);
  // This must come before the reading loop: while our own copy of that end is open, read would
  // wait for more instead of reporting the end.
  close(ends[1]);
  reply.worked = true;
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(ends[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    // Takes no more than the room left: with 65000 of 65536 bytes held, a read of 4096 adds 536.
    // The loop ends at the limit, so the subtraction cannot wrap.
    reply.shown.append(buffer,
                       std::min(static_cast<size_t>(got), kMaxShownBytes - reply.shown.size()));
    if (reply.shown.size() >= kMaxShownBytes) break;
  }
  close(ends[0]);
#endif
  return reply;
}

// Answers one request; false when the request makes no sense here.
bool Answer(Channel& host_channel, const Plugin& plugin, const Message& request) {
  switch (request.kind) {
    case MessageKind::kRvsThink:
      // The test is for the export, not for `interface`, so a library with both think exports
      // answers requests of either kind.
      if (const auto think = Decode<RvsThinkRequest>(request); think && plugin.rvs_think) {
        Send(host_channel, AnswerRvsThink(plugin, *think));
        return true;
      }
      return false;
    case MessageKind::kZugThink:
      if (const auto think = Decode<ZugRequest>(request); think && plugin.zug_think) {
        Send(host_channel, AnswerZugThink(plugin, *think));
        return true;
      }
      return false;
    case MessageKind::kRvsMoveValues:
      // A plug-in that is not Kite still gets a reply here, one without values; false is kept for
      // an undecodable request or a missing export.
      if (const auto ask = Decode<RvsMoveValuesRequest>(request); ask && plugin.rvs_think) {
        Send(host_channel, AnswerRvsMoveValues(plugin, *ask));
        return true;
      }
      return false;
    case MessageKind::kZugMoveValues:
      if (const auto ask = Decode<ZugMoveValuesRequest>(request); ask && plugin.zug_think) {
        Send(host_channel, AnswerZugMoveValues(plugin, *ask));
        return true;
      }
      return false;
    case MessageKind::kAbout:
      // Without the export the host still gets its DialogResult, with value 0, and is not left
      // waiting.
      Send(host_channel, DialogResult{plugin.zug_about ? plugin.zug_about(nullptr) : 0});
      return true;
    case MessageKind::kSetup:
      Send(host_channel, DialogResult{plugin.zug_setup ? plugin.zug_setup(nullptr) : 0});
      return true;
    case MessageKind::kScriptedSetup:
      if (const auto setup = Decode<ScriptedSetupRequest>(request)) {
        Send(host_channel, AnswerScriptedSetup(plugin, *setup));
        return true;
      }
      return false;
    // Quit does not reach this switch, since ServePlugin handles it before calling Answer.
    default:
      return false;
  }
}

}  // namespace

// Loads the library, settles the interface, sends Hello and then answers requests one by one. The
// exit code is 0 after a reported load failure, a quit or a lost connection, and 2 after a request
// that Answer turns down.
int ServePlugin(Channel& host_channel, const std::string& path, const std::string& sandbox) {
  Plugin plugin;
  std::string why;
  if (!plugin.library.Open(path, &why)) return Fail(host_channel, why);
  plugin.rvs_think = Find<RvsThinkFunction>(plugin, kRvsThink, "RvsThink");
  plugin.rvs_info = Find<RvsInfoFunction>(plugin, kRvsInfo, "RvsInfo");
  plugin.rvs_version = Find<RvsVersionFunction>(plugin, kRvsVersion, "RvsVersion");
  // Called for its bit alone: the host learns of this export through Hello, and the worker does
  // not call it.
  Find<RvsClientOpeningBookFunction>(plugin, kRvsClientOpeningBook, "RvsClientOpeningBook");
  plugin.zug_think = Find<ZugThinkFunction>(plugin, kZugThink, "zug_think");
  plugin.zug_name = Find<ZugNameFunction>(plugin, kZugName, "zug_name");
  plugin.zug_version = Find<ZugVersionFunction>(plugin, kZugVersion, "zug_version");
  plugin.zug_about = Find<ZugAboutFunction>(plugin, kZugAbout, "zug_about");
  plugin.zug_setup = Find<ZugSetupFunction>(plugin, kZugSetup, "zug_setup");
  plugin.zug_init = Find<ZugInitFunction>(plugin, kZugInit, "zug_init");
  plugin.zug_finish = Find<ZugFinishFunction>(plugin, kZugFinish, "zug_finish");

  if (plugin.rvs_think && plugin.zug_think) {
    // Both think exports: the file extension says which interface is meant.
    plugin.interface = PathFromUtf8(path).extension() == ".zug" ? Interface::kZug : Interface::kRvs;
  } else if (plugin.rvs_think) {
    plugin.interface = Interface::kRvs;
  } else if (plugin.zug_think) {
    plugin.interface = Interface::kZug;
  } else {
    return Fail(host_channel, "not a plug-in: it exports neither RvsThink nor zug_think");
  }

  // Needs the interface chosen above, so it cannot move up among the lookups.
  plugin.own = RecogniseOwnEngine(path, plugin.interface);

  Hello hello;
  hello.interface = plugin.interface;
  hello.exports = plugin.exports;
  hello.sandbox = sandbox;
  if (plugin.interface == Interface::kRvs) {
    // A null name is sent as an empty one, while a missing version export leaves `version` as
    // nullopt.
    if (plugin.rvs_info) hello.name = Text(plugin.rvs_info()).value_or("");
    if (plugin.rvs_version) hello.version = plugin.rvs_version();
  } else {
    // Initialisation comes first, before the plug-in is asked for its name and version.
    if (plugin.zug_init) plugin.zug_init(0);
    if (plugin.zug_name) hello.name = Text(plugin.zug_name()).value_or("");
    if (plugin.zug_version) hello.version = plugin.zug_version();
  }
  if (!Send(host_channel, hello)) return 0;

  Message request;
  while (ReceiveMessage(host_channel, request) == ReceiveStatus::kOk) {
    if (request.kind == MessageKind::kQuit) {
      // zug_finish lies in the library, so it has to run before Close.
      if (plugin.interface == Interface::kZug && plugin.zug_finish) plugin.zug_finish(0);
      plugin.library.Close();
      return 0;
    }
    if (!Answer(host_channel, plugin, request)) return 2;
  }
  // The host went away without saying goodbye.
  if (plugin.interface == Interface::kZug && plugin.zug_finish) plugin.zug_finish(0);
  return 0;
}

}  // namespace host
