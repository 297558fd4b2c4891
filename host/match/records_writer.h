#pragma once
// The observer of a match that writes each finished game's record files
// into the match's claimed folder.
#include <memory>
#include <string>
#include <vector>

#include "host/match/match_observer.h"
#include "host/match/records.h"

namespace host {

class RecordsWriter : public MatchObserver {
 public:
  explicit RecordsWriter(std::shared_ptr<RecordFolderClaim> folder) : folder_(std::move(folder)) {}

  // "007-Black-White.ggf" and ".txt", numbered in schedule order.  After a
  // failed write no more are tried: the games still running count, but the
  // folder would only hold some of them.
  void GameEnded(const Standings& standings, size_t scored, size_t game,
                 const GameRecord& record) override;
  std::string StopReason() const override;

  size_t written() const { return written_; }
  const std::vector<std::string>& errors() const { return errors_; }

 private:
  std::shared_ptr<RecordFolderClaim> folder_;
  size_t written_ = 0;
  std::vector<std::string> errors_;
};

}  // namespace host
