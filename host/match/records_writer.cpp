/*
 * Writes the files of each played game under a numbered stem and turns the first failure into a
 * reason for the match to stop.
 */
#include "host/match/records_writer.h"

#include <cstdio>

#include "host/match/standings.h"

namespace host {

void RecordsWriter::GameEnded(const Standings& standings, size_t /*scored*/, size_t game,
                              const GameRecord& record) {
  if (!record.unplayed.empty() || !errors_.empty()) return;
  const GameTask& task = standings.tasks[game];
  char number[16];
  // The number is the game's place in the whole schedule, so separate shards name their files
  // apart; number 6 gives "007".
  std::snprintf(number, sizeof number, "%03zu", task.number + 1);
  const std::string stem =
      std::string(number) + "-" + FileSafe(task.black.label) + "-" + FileSafe(task.white.label);
  std::string error;
  if (WriteGameFiles(folder_->dir(), stem, record, &error)) {
    ++written_;
  } else {
    errors_.push_back(error);
  }
}

std::string RecordsWriter::StopReason() const {
  return errors_.empty() ? "" : "a record could not be written";
}

}  // namespace host
