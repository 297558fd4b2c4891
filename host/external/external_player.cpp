/*
 * Turns a player argument into a running engine player and holds the session logic shared by the
 * protocols. Opening parses the argument, splits its command into words, checks the working
 * directory and then starts the player for the named protocol. Lines sent and read through
 * ExternalSession share one failure state: the first failed write or read is recorded and ends the
 * program.
 */
#include "host/external/external_player.h"

#include <algorithm>
#include <filesystem>

#include "host/external/command_words.h"
#include "host/external/engine_program.h"
#include "host/external/gtp_player.h"
#include "host/external/nboard_player.h"
#include "host/system/path_text.h"

namespace host {

namespace {

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

// The prefix includes the colon or bracket, so a name such as gtp-rhino is not taken for an
// external player.
bool IsExternalPlayer(const std::string& player_arg) {
  for (const char* prefix : {"gtp:", "gtp[", "nboard:", "nboard["}) {
    if (StartsWith(player_arg, prefix)) return true;
  }
  return false;
}

ValueReport ExternalValueReport(EngineProgram::Protocol protocol) {
  if (protocol == EngineProgram::Protocol::kGtp) return {};
  return {ValueReport::Carrier::kScore, -1};
}

std::string ExternalLabel(const std::string& player_arg) {
  const std::optional<EngineProgram> program = ParseEngineProgram(player_arg, nullptr);
  if (!program) return "external";
  if (!program->name.empty()) return program->name;
  const std::optional<std::vector<std::string>> words =
      SplitCommandWords(program->command, nullptr);
  if (!words) return "external";
  std::string label = Utf8OfPath(PathFromUtf8((*words)[0]).filename());
  for (size_t i = 1; i < words->size(); ++i) {
    const std::string& word = (*words)[i];
    // For "python3 bots/kite.py --level 3" the label is python3-kite-3: options are skipped, but
    // their separate values are not.
    if (word.empty() || word[0] == '-') continue;
    label += '-';
    label += Utf8OfPath(PathFromUtf8(word).stem());
  }
  return label.empty() ? "external" : label;
}

std::unique_ptr<Player> OpenExternalPlayer(const std::string& player_arg,
                                           const PlayerOptions& options, std::string* error) {
  std::string why;
  // The reason goes to a local string first because `error` may be null.
  const std::optional<EngineProgram> program = ParseEngineProgram(player_arg, &why);
  if (!program) {
    if (error) *error = why;
    return nullptr;
  }
  const std::optional<std::vector<std::string>> argv = SplitCommandWords(program->command, &why);
  if (!argv) {
    if (error) *error = player_arg + ": " + why;
    return nullptr;
  }
  std::error_code ignored;
  // The error_code overload does not throw; a folder that cannot be examined counts as missing.
  if (!program->dir.empty() &&
      !std::filesystem::is_directory(PathFromUtf8(program->dir), ignored)) {
    if (error) *error = player_arg + ": the working directory " + program->dir + " is not a folder";
    return nullptr;
  }
  std::unique_ptr<Player> player;
  if (program->protocol == EngineProgram::Protocol::kGtp) {
    player = GtpPlayer::Open(player_arg, *program, *argv, options, &why);
  } else {
    player = NboardPlayer::Open(player_arg, *program, *argv, options, &why);
  }
  if (!player && error) *error = player_arg + ": " + why;
  return player;
}

std::optional<Clock::time_point> ExternalSession::Deadline() const {
  return DeadlineIn(time_limit_);
}

std::optional<Clock::time_point> ExternalSession::StartupDeadline() const {
  // A limit of 5 seconds still gives 30 here, and one of 60 gives 60.
  return DeadlineIn(std::max(time_limit_.value_or(0.0), kStartupSeconds));
}

void ExternalSession::Fail(Failure failure, const std::string& reason) {
  // The first failure is kept: once the program is stopped, a later one would hide the real cause.
  if (failure_) return;
  MoveAnswer answer;
  answer.failure = failure;
  answer.reason = reason;
  failure_ = answer;
  process_.Stop(0.0);
}

bool ExternalSession::Send(const std::string& line) {
  if (failure_) return false;
  if (process_.Send(line)) return true;
  // DescribeEnd runs before Fail does, while the process has not yet been stopped.
  Fail(Failure::kCrashed, process_.DescribeEnd());
  return false;
}

std::optional<std::string> ExternalSession::ReadLine(std::optional<Clock::time_point> deadline) {
  if (failure_) return std::nullopt;
  std::string line;
  switch (process_.ReadLine(&line, deadline)) {
    case EngineProcess::Read::kLine:
      return line;
    case EngineProcess::Read::kClosed:
      Fail(Failure::kCrashed, process_.DescribeEnd());
      return std::nullopt;
    case EngineProcess::Read::kTimedOut:
      Fail(Failure::kTimedOut, "exceeded the time limit");
      return std::nullopt;
    case EngineProcess::Read::kTooLong:
      Fail(Failure::kMalformed,
           "sent a line longer than " + std::to_string(EngineProcess::kMaxLine) + " bytes");
      return std::nullopt;
  }
  return std::nullopt;
}

std::string ProgramText(const std::string& text, size_t limit) {
  std::string out = text.size() > limit ? text.substr(0, limit) + "..." : text;
  for (char& c : out) {
    // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed and would
    // be blanked too.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  }
  return out;
}

}  // namespace host
