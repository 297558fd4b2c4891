/*
 * Runs a plug-in through its worker process and turns each exchange into an answer checked against
 * the host's board. Load starts the worker, waits for its introduction and fills info_, whose
 * interface then decides which request and reply types are used. Think and EachMove encode the
 * position, send it through Call and judge the squares that come back. When Call fails it stores
 * the failure in dead_, and later requests see that first and do not reach the worker.
 */
#include "host/plugins/plugin.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "host/plugins/embedded_version.h"
#include "host/plugins/plugin_machine.h"
#include "host/plugins/plugin_text.h"
#include "host/plugins/rvs_codec.h"
#include "host/plugins/zug_codec.h"
#include "host/system/path_text.h"

namespace host {

namespace {

// %g drops needless zeros: 30.0 is written "30" and 2.5 stays "2.5".
std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", seconds);
  return text;
}

}  // namespace

// Everything but kPe is described as a Linux plug-in, so a caller must rule out kUnknown first, as
// Load does.
std::string OtherSystemsPlugin(BinaryFormat format) {
  return format == BinaryFormat::kPe
             ? "a Windows DLL: the Linux host loads Linux plug-ins (reversi.exe on Windows loads "
               "this one)"
             : "a Linux plug-in: reversi.exe loads Windows DLLs (those of the plugins folder "
               "beside its bin folder)";
}

std::vector<std::string> PluginInfo::ExportNames() const {
  std::vector<std::string> names;
  for (const ExportName& known : kKnownExports) {
    if (Has(known.bit)) names.push_back(known.name);
  }
  return names;
}

std::string PluginInfo::FileName() const { return Utf8OfPath(PathFromUtf8(path).filename()); }

std::string PluginInfo::Describe() const {
  std::string text = FileName() + ": " + name + ", " + InterfaceName() + " interface";
  if (version) text += " version " + std::to_string(*version);
  if (!machine.empty()) text += ", " + machine + " DLL";
  return text;
}

std::string PluginInfo::VersionText() const {
  // Appended, not `" " + std::to_string(...)`: GCC 12 warns (-Wrestrict) of
  // a literal put before a temporary string.
  std::string text = InterfaceName();
  if (version) {
    text += ' ';
    text += std::to_string(*version);
  }
  return release.empty() ? text : release + " (" + text + ")";
}

std::unique_ptr<Plugin> Plugin::Load(const std::string& path, const Options& options,
                                     std::string* error) {
  std::error_code ignored;
  // The worker, the stamp reader and info_ all get this one spelling. The loader's error text is
  // also compared with it below, so it must be the path the worker was given.
  const std::string absolute = Utf8OfPath(std::filesystem::absolute(PathFromUtf8(path), ignored));
  if (!std::filesystem::is_regular_file(PathFromUtf8(absolute), ignored)) {
    // Tells a folder or other special file from a name that is not there; the error codes are
    // ignored because false is answer enough.
    const bool exists = std::filesystem::exists(PathFromUtf8(absolute), ignored);
    if (error) *error = path + (exists ? ": not a file" : ": no such file");
    return nullptr;
  }
  // The constructor is private, so make_unique cannot be used. From here on every early return
  // destroys the engine, and its destructor calls Stop, even for a worker whose Start failed.
  std::unique_ptr<Plugin> engine(new Plugin());
  engine->options_ = options;
  WorkerProcess::Options worker_options;
  worker_options.dialogs = options.dialogs;
  worker_options.i686 = NeedsI686Worker(absolute);
  std::string start_error;
  if (!engine->worker_.Start({"plugin", absolute}, worker_options, &start_error)) {
    if (error) *error = path + ": " + start_error;
    return nullptr;
  }
  std::optional<double> load_limit;
  // A limit of 5 s still leaves 30 s for loading, and one of 60 s leaves 60. Without a limit
  // load_limit stays empty.
  if (options.time_limit) load_limit = std::max(*options.time_limit, kLoadSeconds);
  const CallResult hello = engine->worker_.Receive(load_limit);
  // load_limit is dereferenced below, which relies on a time-out being reported only when a limit
  // was given.
  if (hello.status == CallStatus::kTimedOut) {
    if (error)
      *error = path + ": the plug-in did not finish loading in " + Seconds(*load_limit) + " s";
    return nullptr;
  }
  if (hello.status != CallStatus::kOk) {
    if (error) *error = path + ": the plug-in " + hello.failure + " while loading";
    return nullptr;
  }
  // The first message is either LoadFailed or Hello, so the failure is tried first and carries the
  // loader's reason.
  if (const auto failed = Decode<LoadFailed>(hello.reply)) {
    // The added 2 skips the colon and space: "/p/a.rvs: invalid ELF header" becomes "invalid ELF
    // header", as the path is put in front again below.
    std::string why = failed->reason;
    // dlerror() names the file itself.
    if (why.rfind(absolute + ": ", 0) == 0) why = why.substr(absolute.size() + 2);
    // The loader's words for the other system's plug-in ("invalid ELF
    // header", "Bad EXE format for %1") tell a user little.
    const std::optional<EmbeddedVersion> stamp = ReadEmbeddedVersion(absolute);
    // Programs are tested before the format: one of this system would pass the format test
    // unnoticed, and one of the other system would be called a plug-in.
    if (stamp && stamp->program) {
      why = ProgramNotPlugin(stamp->format);
    } else if (stamp && stamp->format != BinaryFormat::kUnknown &&
               stamp->format != kNativeBinaryFormat) {
      why = OtherSystemsPlugin(stamp->format);
    }
    if (error) *error = path + ": " + (why.empty() ? "cannot be loaded" : why);
    return nullptr;
  }
  // The interface value comes from another process, so a value outside the two known ones is
  // refused here. The code further on takes whatever is not kRvs for zug.
  const std::optional<Hello> introduction = Decode<Hello>(hello.reply);
  if (!introduction ||
      (introduction->interface != Interface::kRvs && introduction->interface != Interface::kZug)) {
    if (error) *error = path + ": the worker sent an unreadable introduction";
    return nullptr;
  }
  PluginInfo& info = engine->info_;
  info.path = absolute;
  info.interface = introduction->interface;
  info.exports = introduction->exports;
  info.name = PluginText(introduction->name);
  info.version = introduction->version;
  info.sandbox = introduction->sandbox;
  // Tested after PluginText, so a name which that leaves empty also falls back to the stem: "Kite"
  // for /p/Kite.rvs.
  if (info.name.empty()) info.name = Utf8OfPath(PathFromUtf8(absolute).stem());
#if defined(_WIN32)
  if (const std::optional<uint16_t> machine = PeMachine(absolute)) {
    info.machine = DescribePeMachine(*machine);
  }
#endif
  // A missing stamp is no error: the plug-in loads all the same and release stays empty.
  if (const std::optional<EmbeddedVersion> stamp = ReadEmbeddedVersion(absolute);
      stamp && stamp->text)
    info.release = ReleaseOf(*stamp->text);
  return engine;
}

// Sends a QuitRequest so that the worker can finish in order, whereas the failure paths stop it
// with no message.
Plugin::~Plugin() { worker_.Stop(Encode(QuitRequest{}), 1.0); }

// Gives the reply only if the call succeeded and the message is of the expected kind. `seconds` is
// set in either case, `failure` only when nullopt is returned.
std::optional<Message> Plugin::Call(const Message& request, MessageKind expected,
                                    std::optional<double> time_limit, double* seconds,
                                    MoveAnswer* failure) {
  const auto start = Clock::now();
  const CallResult result = worker_.Call(request, time_limit);
  *seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (result.status == CallStatus::kOk && result.reply.kind == expected) return result.reply;
  MoveAnswer answer;
  answer.seconds = *seconds;
  if (result.status == CallStatus::kTimedOut) {
    answer.failure = Failure::kTimedOut;
    answer.reason = "exceeded the time limit of " + Seconds(*time_limit) + " s";
  } else {
    answer.failure = Failure::kCrashed;
    // A good reply has already returned above, so kOk here means a message of the wrong kind.
    answer.reason =
        result.status == CallStatus::kOk ? "sent an unexpected message" : result.failure;
    worker_.Stop(std::nullopt, 0.0);
  }
  // Stored with its reason and its seconds, so a later Think repeats this very answer.
  dead_ = answer;
  *failure = answer;
  return std::nullopt;
}

MoveAnswer Plugin::Think(const game::Position& position) {
  if (dead_) return *dead_;
  const bool rvs = info_.interface == Interface::kRvs;
  const Message request =
      rvs ? Encode(RvsThinkRequest{ToPositionString(position)}) : Encode(ZugRequestFor(position));
  const MessageKind expected = rvs ? MessageKind::kRvsReply : MessageKind::kZugReply;
  double seconds = 0.0;
  MoveAnswer failure;
  const std::optional<Message> message =
      Call(request, expected, options_.time_limit, &seconds, &failure);
  if (!message) return failure;
  // Stays empty when the message had the right kind but its body could not be decoded. An illegal
  // move does fill it, with the failure the judge gives.
  std::optional<MoveAnswer> answer;
  if (rvs) {
    if (const auto reply = Decode<RvsThinkReply>(*message)) {
      answer = JudgeRvsReply(position, reply->reply);
    }
  } else if (const auto reply = Decode<ZugReply>(*message)) {
    answer = JudgeZugReply(position, *reply);
  }
  if (!answer) {
    answer.emplace();
    answer->failure = Failure::kCrashed;
    answer->reason = "sent an unreadable answer";
  }
  // Set last, because the judged answer replaces the whole struct and the judges are not told the
  // time.
  answer->seconds = seconds;
  return *answer;
}

// A failed call is reported in each.failure. A reply that arrives but cannot be used returns
// `each` without setting either `failure` or `given`, so the caller can tell the two apart.
MoveAnswers Plugin::EachMove(const game::Position& position) {
  MoveAnswers each;
  if (dead_) {
    each.failure = *dead_;
    return each;
  }
  const bool rvs = info_.interface == Interface::kRvs;
  const Message request = rvs ? Encode(RvsMoveValuesRequest{ToPositionString(position)})
                              : Encode(ZugMoveValuesRequest{ZugRequestFor(position)});
  const MessageKind expected =
      rvs ? MessageKind::kRvsMoveValuesReply : MessageKind::kZugMoveValuesReply;
  std::optional<double> time_limit = options_.time_limit;
  // LegalMoves is a bit set like a set of discs, so CountDiscs counts the moves: four moves with a
  // limit of 5 s allow 25 s.
  if (time_limit) *time_limit *= game::CountDiscs(game::LegalMoves(position)) + 1;
  double seconds = 0.0;
  MoveAnswer failure;
  const std::optional<Message> reply = Call(request, expected, time_limit, &seconds, &failure);
  if (!reply) {
    each.failure = failure;
    return each;
  }
  std::vector<MoveAnswer> moves;
  if (rvs) {
    const auto decoded = Decode<RvsMoveValuesReply>(*reply);
    if (!decoded || !decoded->replies) return each;
    for (const std::string& text : *decoded->replies)
      moves.push_back(JudgeRvsReply(position, text));
  } else {
    const auto decoded = Decode<ZugMoveValuesReply>(*reply);
    if (!decoded || !decoded->replies) return each;
    for (const ZugReply& move : *decoded->replies) moves.push_back(JudgeZugReply(position, move));
  }
  // One legal move each, every one of them: anything else is not taken.
  uint64_t seen = 0;
  // ok() comes first so that only an accepted move's square is used as a shift count. The shift
  // binds tighter than &, so this tests the square's own bit.
  for (const MoveAnswer& move : moves) {
    if (!move.ok() || (seen >> move.square & 1)) return each;
    // The one must be 64 bits wide, since squares go beyond what an int can be shifted by.
    seen |= uint64_t{1} << move.square;
  }
  // Duplicates are already excluded, so equal sets mean exactly one answer per legal move. With
  // four legal moves and three answers the whole list is dropped.
  if (seen != game::LegalMoves(position)) return each;
  each.given = true;
  each.moves = std::move(moves);
  return each;
}

// The request type alone chooses the dialog. There is no time limit, because a person may leave a
// dialog open for as long as they like.
template <typename Request>
std::optional<int64_t> Plugin::Dialog(std::string* error) {
  if (dead_) {
    if (error) *error = dead_->reason;
    return std::nullopt;
  }
  const CallResult result = worker_.Call(Encode(Request{}), std::nullopt);
  const std::optional<DialogResult> answer = Decode<DialogResult>(result.reply);
  // The reply was decoded before the status was known, so both are tested before the value is
  // used.
  if (result.status != CallStatus::kOk || !answer) {
    if (error)
      *error = result.status == CallStatus::kOk ? "sent an unexpected message" : result.failure;
    worker_.Stop(std::nullopt, 0.0);
    return std::nullopt;
  }
  return answer->value;
}

std::optional<ScriptedSetupReply> Plugin::SetupByScript(const std::string& steps, double time_limit,
                                                        std::string* error) {
  if (dead_) {
    if (error) *error = dead_->reason;
    return std::nullopt;
  }
  // A script works this dialog and nobody is there to close one that hangs, so unlike Dialog this
  // call has a time limit.
  const CallResult result = worker_.Call(Encode(ScriptedSetupRequest{steps}), time_limit);
  std::optional<ScriptedSetupReply> answer = Decode<ScriptedSetupReply>(result.reply);
  if (result.status != CallStatus::kOk || !answer) {
    if (error)
      *error = result.status == CallStatus::kOk ? "sent an unexpected message" : result.failure;
    worker_.Stop(std::nullopt, 0.0);
    return std::nullopt;
  }
  return answer;
}

std::optional<int64_t> Plugin::About(std::string* error) { return Dialog<AboutRequest>(error); }
std::optional<int64_t> Plugin::Setup(std::string* error) { return Dialog<SetupRequest>(error); }

}  // namespace host
