#pragma once
#include <string>

#include "host/match/referee.h"

namespace host {

// The text of a transcript file: comment lines with the players and the
// result (and the forfeit, if any), then the moves on one line.  Read back as
// an openings file it gives the whole game.
std::string FormatTranscriptFile(const GameRecord& record);

// "36-28, black wins" / "64-0, white wins by forfeit" / "32-32, draw".
std::string DescribeResult(const GameRecord& record);

// Writes <dir>/<stem>.ggf and <dir>/<stem>.txt, creating the folder.
bool WriteGameFiles(const std::string& dir, const std::string& stem, const GameRecord& record,
                    std::string* error);

// A label made safe for a file name: letters, digits, ".", "_", "-", "#".
std::string FileSafe(const std::string& label);

}  // namespace host
