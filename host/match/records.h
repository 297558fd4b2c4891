#pragma once
#include <memory>
#include <string>
#include <vector>

#include "host/player/game_record.h"

namespace host {

// The text of a transcript file: comment lines with the players and the
// result (and the forfeit, if any), then the moves on one line.  Read back as
// an openings file it gives the whole game.
std::string FormatTranscriptFile(const GameRecord& record);

// "36-28, black wins" / "64-0, white wins by forfeit" / "32-32, draw".
std::string DescribeResult(const GameRecord& record);

// The name of the file that marks a records folder as held by a match.
inline constexpr const char* kRecordFolderMarker = ".reversi-match";

// A records folder held by one match from before its first game to its end.
// The hold is a marker file created only where none exists, so of two
// matches started together into one folder exactly one gets it; the other is
// refused at once with the name of the match that holds it.  The marker
// holds that name and the machine's ("host NAME") and goes when the claim
// ends.
class RecordFolderClaim {
 public:
  // Makes `dir` ready for the records of `match` ("match Kite vs Otter"):
  // creates it when missing and claims it; refuses it (nullptr, with
  // `error`) when it is not a folder, cannot be written to, is held by
  // another match, or already holds game records ("NNN-....ggf" or ".txt"),
  // which the new match's would overwrite or mix with.  With `resume` (a
  // match continued from its records) records are welcome, and a marker
  // whose process is gone from this machine is taken over: that match was
  // killed.
  static std::unique_ptr<RecordFolderClaim> Claim(const std::string& dir, const std::string& match,
                                                  std::string* error, bool resume = false);
  ~RecordFolderClaim();  // the marker is removed
  RecordFolderClaim(const RecordFolderClaim&) = delete;
  RecordFolderClaim& operator=(const RecordFolderClaim&) = delete;

  const std::string& dir() const { return dir_; }

 private:
  RecordFolderClaim(std::string dir, std::string marker)
      : dir_(std::move(dir)), marker_(std::move(marker)) {}
  std::string dir_;
  std::string marker_;
};

// Whether `dir` is held by a match that has not ended: its marker is there
// and names a process that runs on this machine, or names another machine.
bool HeldByAMatchThatRuns(const std::string& dir);

// What a records folder's marker names: "match Kite vs Otter (process 4242)",
// "tournament Kite, Otter, Ember (process 4242)".
std::string MatchName(const std::vector<std::string>& labels);

// Writes <dir>/<stem>.ggf and <dir>/<stem>.txt as new files: never over an
// existing file.  Both or neither: a file written in part, or the .ggf of a
// game whose .txt failed, is removed.  False with `error` ("PATH: No space
// left on device") otherwise.
bool WriteGameFiles(const std::string& dir, const std::string& stem, const GameRecord& record,
                    std::string* error);

// Writes `content` to `path`, which must not exist yet; a file written in
// part is removed.  False with `error` ("PATH: No space left on device").
bool WriteNewFile(const std::string& path, const std::string& content, std::string* error);

// "007-Kite-Otter.ggf" or ".txt": the name of a record file some match wrote.
bool IsGameRecordName(const std::string& name);

// A label made safe for a file name on Linux and Windows: UTF-8 kept, "_"
// for what a file system refuses (/ \ : * ? " < > | and control characters),
// for a byte that is not UTF-8 and for a trailing dot or space; at most 80 bytes.
std::string FileSafe(const std::string& label);

}  // namespace host
