/*
 * Reads a records folder back into GameRecord values keyed by schedule number. ReadPlayedGames
 * lists the record files, matches each .ggf with its .txt and finds its task from the number in
 * the name; ReadGame then replays the GGF and checks it against that task. The GGF supplies
 * players, moves and result, the transcript just the reason of a forfeit. The first record that
 * does not fit ends the read with an error.
 */
#include "host/match/played_games.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/input/read_number.h"
#include "host/match/records.h"
#include "host/notation/ggf.h"
#include "host/notation/position_text.h"
#include "host/system/path_text.h"

namespace host {

namespace {

namespace fs = std::filesystem;

// A record file is a few kilobytes; a larger one is not ours.
constexpr std::uintmax_t kMaxRecordBytes = 1 << 20;

// The size is checked before the file is opened, so an oversized one is not loaded. An empty file
// yields empty text and true.
bool ReadSmallFile(const fs::path& path, std::string* text) {
  std::error_code code;
  const std::uintmax_t size = fs::file_size(path, code);
  if (code || size > kMaxRecordBytes) return false;
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  *text = content.str();
  return static_cast<bool>(in) || in.eof();
}

// The reason after "# forfeit: black (Kite) " in a transcript file.
std::string ForfeitReason(const std::string& transcript, const GameRecord& record,
                          game::Colour loser) {
  // Must match the line FormatTranscriptFile writes, character for character; with no such line
  // the reason falls back to "forfeited".
  const std::string prefix = std::string("# forfeit: ") + ColourName(loser) + " (" +
                             (loser == game::Colour::Black ? record.black : record.white) + ") ";
  std::istringstream lines(transcript);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
  }
  return "forfeited";
}

// The record of one finished game from its GGF and transcript.
bool ReadGame(const std::string& ggf, const std::string& transcript, const GameTask& task,
              GameRecord* record, std::string* error) {
  const std::optional<GgfGame> game = ParseGgf(ggf, error);
  if (!game) return false;
  // A missing player property is compared as an empty name, where `at` alone would throw.
  record->black = game->properties.count("PB") ? game->properties.at("PB") : "";
  record->white = game->properties.count("PW") ? game->properties.at("PW") : "";
  if (record->black != task.black.label || record->white != task.white.label) {
    *error = "its players are " + record->black + " and " + record->white + ", not " +
             task.black.label + " and " + task.white.label;
    return false;
  }
  const std::optional<game::Position> final = ReplayGgf(*game, error);
  if (!final) return false;
  record->start = game->start;
  record->final = *final;
  for (size_t i = 0; i < game->moves.size(); ++i) {
    MoveRecord move;
    move.colour = game->movers[i];
    move.square = game->moves[i];
    move.opening = i < task.opening.moves.size();
    record->moves.push_back(move);
  }
  const auto result = game->properties.find("RE");
  if (result == game->properties.end()) {
    *error = "the game has no result";
    return false;
  }
  const std::string& re = result->second;
  // A forfeit's result ends in a colon and one character. "-64:t" gives the margin -64, so black
  // loses, and the `t` makes it a timeout; a margin of 0 would name no loser.
  if (re.size() > 2 && re[re.size() - 2] == ':') {
    const std::optional<double> margin = ReadAnyNumber(re.substr(0, re.size() - 2));
    if (!margin || *margin == 0) {
      *error = "the result RE[" + re + "] is not a forfeit's";
      return false;
    }
    Forfeit forfeit;
    forfeit.loser = *margin < 0 ? game::Colour::Black : game::Colour::White;
    // The record tells a timeout from the other failures, not which they were.
    forfeit.failure = re.back() == 't' ? Failure::kTimedOut : Failure::kMalformed;
    forfeit.reason = ForfeitReason(transcript, *record, forfeit.loser);
    record->forfeit = forfeit;
  } else if (!game::GameOver(*final)) {
    *error = "the game is not over";
    return false;
  }
  return true;
}

}  // namespace

// Games are stored one by one, so after a false return `played` may already hold those read before
// the bad record.
bool ReadPlayedGames(const std::string& dir, const std::vector<GameTask>& tasks, bool tidy,
                     std::map<size_t, GameRecord>* played, std::string* error) {
  std::map<size_t, const GameTask*> by_number;
  for (const GameTask& task : tasks) by_number[task.number] = &task;
  std::error_code code;
  // Paths are gathered first because the loop below may delete files, and whether a directory
  // iterator notices such changes is unspecified.
  std::vector<fs::path> files;
  for (fs::directory_iterator it(PathFromUtf8(dir), code), end; !code && it != end;
       it.increment(code)) {
    if (IsGameRecordName(Utf8OfPath(it->path().filename()))) files.push_back(it->path());
  }
  if (code) {
    *error = "records folder " + dir + ": cannot be read: " + code.message();
    return false;
  }
  for (const fs::path& path : files) {
    const std::string name = Utf8OfPath(path.filename());
    fs::path ggf = path;
    ggf.replace_extension(".ggf");
    fs::path txt = path;
    txt.replace_extension(".txt");
    // Each complete pair is handled once, through its .ggf; a .txt gets past this line when it
    // stands alone.
    if (path.extension() == ".txt" && fs::exists(ggf, code)) continue;  // read with its .ggf
    if (!fs::exists(ggf, code) || !fs::exists(txt, code)) {
      // The writer writes the .ggf, then the .txt: one alone is a game cut short.
      if (tidy) fs::remove(path, code);
      continue;
    }
    // Names count from 1, tasks from 0: "007-Kite-Otter.ggf" is task 6. The test for 0 keeps the
    // subtraction from wrapping round.
    const std::optional<size_t> number = ReadNumber<size_t>(name.substr(0, name.find('-')));
    const auto task = number && *number > 0 ? by_number.find(*number - 1) : by_number.end();
    auto fail = [&](const std::string& why) {
      *error = "records folder " + dir + ": " + name + " " + why;
      return false;
    };
    if (task == by_number.end()) return fail("is not a game of this schedule (or of this part)");
    std::string ggf_text;
    std::string txt_text;
    if (!ReadSmallFile(ggf, &ggf_text) || !ReadSmallFile(txt, &txt_text)) {
      return fail("cannot be read");
    }
    GameRecord record;
    std::string why;
    if (!ReadGame(ggf_text, txt_text, *task->second, &record, &why))
      return fail("is not read: " + why);
    (*played)[task->second->number] = std::move(record);
  }
  return true;
}

}  // namespace host
