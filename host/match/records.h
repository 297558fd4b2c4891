#pragma once
#include <string>

#include "host/player/game_record.h"

namespace host {

// The text of a transcript file: comment lines with the players and the
// result (and the forfeit, if any), then the moves on one line.  Read back as
// an openings file it gives the whole game.
std::string FormatTranscriptFile(const GameRecord& record);

// "36-28, black wins" / "64-0, white wins by forfeit" / "32-32, draw".
std::string DescribeResult(const GameRecord& record);

// Makes `dir` ready for a match's records before its first game: creates it
// when missing, and refuses it (false, with `error`) when it is not a folder,
// cannot be written to (a file is written there and removed), or already
// holds game records ("NNN-....ggf" or ".txt"), which the new match's would
// overwrite or mix with.
bool PrepareRecordFolder(const std::string& dir, std::string* error);

// Writes <dir>/<stem>.ggf and <dir>/<stem>.txt as new files: never over an
// existing file.  Both or neither: a file written in part, or the .ggf of a
// game whose .txt failed, is removed.  False with `error` ("PATH: No space
// left on device") otherwise.
bool WriteGameFiles(const std::string& dir, const std::string& stem, const GameRecord& record,
                    std::string* error);

// A label made safe for a file name on Linux and Windows: UTF-8 kept, "_"
// for what a file system refuses (/ \ : * ? " < > | and control characters),
// for a byte that is not UTF-8 and for a trailing dot or space; at most 80 bytes.
std::string FileSafe(const std::string& label);

}  // namespace host
