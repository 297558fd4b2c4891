/*
 * Holds what engine players share whatever their protocol: a label and argument list made from the
 * command, and a session around the running process. Every request goes through the session's Send
 * and ReadLine, which turn a dead, silent or babbling program into a recorded failure. The first
 * failure stops the process and stays, so later requests return at once without touching it.
 */
#include "host/engine_programs/external_player.h"

#include <algorithm>
#include <filesystem>

#include "host/engine_programs/command_words.h"
#include "host/system/path_text.h"

namespace host {

std::string ExternalLabel(const EngineProgram& program) {
  // A name wins outright. Otherwise "python3 /opt/kite.py --fast" gives "python3-kite": the first
  // word keeps its extension, later ones lose folder and extension, and words starting with "-"
  // are skipped. An option's separate value still counts, so "edax -l 5" gives "edax-5".
  if (!program.name.empty()) return program.name;
  const std::optional<std::vector<std::string>> words = SplitCommandWords(program.command, nullptr);
  if (!words) return "external";
  std::string label = Utf8OfPath(PathFromUtf8((*words)[0]).filename());
  for (size_t i = 1; i < words->size(); ++i) {
    const std::string& word = (*words)[i];
    if (word.empty() || word[0] == '-') continue;
    label += '-';
    label += Utf8OfPath(PathFromUtf8(word).stem());
  }
  return label.empty() ? "external" : label;
}

std::optional<std::vector<std::string>> ProgramArgv(const PlayerSpec& player_spec,
                                                    std::string* error) {
  std::string why;
  std::optional<std::vector<std::string>> argv =
      SplitCommandWords(player_spec.program.command, &why);
  if (!argv) {
    if (error) *error = player_spec.source + ": " + why;
    return std::nullopt;
  }
  std::error_code ignored;
  const std::string& dir = player_spec.program.dir;
  // The error_code overload keeps a path that cannot be examined from throwing; it is reported as
  // not being a folder.
  if (!dir.empty() && !std::filesystem::is_directory(PathFromUtf8(dir), ignored)) {
    if (error) *error = player_spec.source + ": the working directory " + dir + " is not a folder";
    return std::nullopt;
  }
  return argv;
}

std::optional<Clock::time_point> ExternalSession::Deadline() const {
  return DeadlineIn(time_limit_);
}

std::optional<Clock::time_point> ExternalSession::StartupDeadline() const {
  // No limit and a limit of 5 both give 30 seconds; a limit of 60 gives 60.
  return DeadlineIn(std::max(time_limit_.value_or(0.0), kStartupSeconds));
}

void ExternalSession::Fail(Failure failure, const std::string& reason) {
  // The first failure is the cause; what follows from stopping the process must not replace it.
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
  // The description is taken before Fail stops the process, so it tells how the program ended by
  // itself.
  Fail(Failure::kCrashed, process_.DescribeEnd());
  return false;
}

// A timeout ends the session too, so a late answer can never be read as the reply to the next
// request.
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
    // The cast matters where char is signed: UTF-8 bytes above 0x7f would be negative there and be
    // blanked as control characters.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  }
  return out;
}

}  // namespace host
