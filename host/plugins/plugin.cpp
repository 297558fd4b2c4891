#include "host/plugins/plugin.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "host/plugins/plugin_text.h"
#include "host/plugins/rvs_codec.h"
#include "host/plugins/zug_codec.h"

namespace host {

namespace {

std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", seconds);
  return text;
}

}  // namespace

std::vector<std::string> PluginInfo::ExportNames() const {
  std::vector<std::string> names;
  for (const ExportName& known : kKnownExports) {
    if (Has(known.bit)) names.push_back(known.name);
  }
  return names;
}

std::string PluginInfo::FileName() const { return std::filesystem::path(path).filename().string(); }

std::string PluginInfo::Describe() const {
  std::string text = FileName() + ": " + name + ", " + InterfaceName() + " interface";
  if (version) text += " version " + std::to_string(*version);
  return text;
}

std::unique_ptr<Plugin> Plugin::Load(const std::string& path, const Options& options,
                                     std::string* error) {
  std::error_code ignored;
  const std::string absolute = std::filesystem::absolute(path, ignored).string();
  if (!std::filesystem::is_regular_file(absolute, ignored)) {
    const bool exists = std::filesystem::exists(absolute, ignored);
    if (error) *error = path + (exists ? ": not a file" : ": no such file");
    return nullptr;
  }
  std::unique_ptr<Plugin> engine(new Plugin());
  engine->options_ = options;
  WorkerProcess::Options worker_options;
  worker_options.keep_stdin = options.keep_terminal;
  std::string start_error;
  if (!engine->worker_.Start([absolute](int fd) { return ServePlugin(fd, absolute); },
                             worker_options, &start_error)) {
    if (error) *error = path + ": " + start_error;
    return nullptr;
  }
  const CallResult hello = engine->worker_.Receive(options.time_limit);
  if (hello.status != CallStatus::kOk) {
    if (error) *error = path + ": the plug-in " + hello.failure + " while loading";
    return nullptr;
  }
  BodyReader in(hello.reply.body);
  if (hello.reply.type == 'E') {
    std::string why = in.Bytes();
    // dlerror() names the file itself.
    if (why.rfind(absolute + ": ", 0) == 0) why = why.substr(absolute.size() + 2);
    if (error) *error = path + ": " + (why.empty() ? "cannot be loaded" : why);
    return nullptr;
  }
  PluginInfo& info = engine->info_;
  info.path = absolute;
  info.interface = static_cast<Interface>(in.Int());
  info.exports = static_cast<uint32_t>(in.Int());
  info.name = PluginText(in.Bytes());
  const bool has_version = in.Int() != 0;
  const int64_t version = in.Int();
  if (hello.reply.type != 'H' || !in.ok() ||
      (info.interface != Interface::kRvs && info.interface != Interface::kZug)) {
    if (error) *error = path + ": the worker sent an unreadable introduction";
    return nullptr;
  }
  if (has_version) info.version = version;
  if (info.name.empty()) info.name = std::filesystem::path(absolute).stem().string();
  return engine;
}

Plugin::~Plugin() { worker_.Stop(Message{'Q', {}}, 1.0); }

MoveAnswer Plugin::Think(const game::Position& position) {
  if (dead_) return *dead_;
  BodyWriter request;
  if (info_.interface == Interface::kRvs) {
    request.Bytes(ToPositionString(position));
  } else {
    const ZugRequest zug = ZugRequestFor(position);
    request.Bytes(std::string(reinterpret_cast<const char*>(zug.board), sizeof zug.board))
        .Int(zug.own_colour)
        .Int(zug.opponent_colour)
        .Int(zug.move_x)
        .Int(zug.move_y);
  }
  const auto start = Clock::now();
  const CallResult result = worker_.Call({'T', request.body()}, options_.time_limit);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

  if (result.status != CallStatus::kOk || result.reply.type != 'R') {
    MoveAnswer answer;
    answer.seconds = seconds;
    if (result.status == CallStatus::kTimedOut) {
      answer.failure = Failure::kTimedOut;
      answer.reason = "exceeded the time limit of " + Seconds(*options_.time_limit) + " s";
    } else {
      answer.failure = Failure::kCrashed;
      answer.reason =
          result.status == CallStatus::kOk ? "sent an unexpected message" : result.failure;
      worker_.Stop(std::nullopt, 0.0);
    }
    dead_ = answer;
    return answer;
  }
  MoveAnswer answer = Judge(position, result.reply);
  answer.seconds = seconds;
  return answer;
}

MoveAnswer Plugin::Judge(const game::Position& position, const Message& reply) {
  BodyReader in(reply.body);
  MoveAnswer answer;
  if (info_.interface == Interface::kRvs) {
    const bool null_reply = in.Int() != 0;
    const std::string text = in.Bytes();
    if (in.ok()) {
      answer = JudgeRvsReply(position, null_reply ? std::nullopt : std::optional(text));
    }
  } else {
    ZugReply zug;
    zug.move_x = static_cast<int32_t>(in.Int());
    zug.move_y = static_cast<int32_t>(in.Int());
    const bool null_remark = in.Int() != 0;
    const std::string remark = in.Bytes();
    if (!null_remark) zug.remark = remark;
    if (in.ok()) answer = JudgeZugReply(position, zug);
  }
  if (!in.ok()) {
    answer.failure = Failure::kCrashed;
    answer.reason = "sent an unreadable answer";
  }
  return answer;
}

std::optional<int64_t> Plugin::Dialog(char type, std::string* error) {
  if (dead_) {
    if (error) *error = dead_->reason;
    return std::nullopt;
  }
  const CallResult result = worker_.Call({type, {}}, std::nullopt);
  BodyReader in(result.reply.body);
  const int64_t value = in.Int();
  if (result.status != CallStatus::kOk || result.reply.type != 'I' || !in.ok()) {
    if (error)
      *error = result.status == CallStatus::kOk ? "sent an unexpected message" : result.failure;
    worker_.Stop(std::nullopt, 0.0);
    return std::nullopt;
  }
  return value;
}

std::optional<int64_t> Plugin::About(std::string* error) { return Dialog('A', error); }
std::optional<int64_t> Plugin::Setup(std::string* error) { return Dialog('S', error); }

}  // namespace host
