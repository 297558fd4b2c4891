#pragma once
// The games a records folder already holds, read back from their files: a
// resumed match plays only the others, and the merged report of a sharded
// match counts them.
#include <map>
#include <string>
#include <vector>

#include "host/match/game_pool.h"

namespace host {

// Reads every "NNN-Black-White.ggf" of `dir` as game NNN of `tasks` (their
// GameTask::number + 1), with the forfeit's reason from its ".txt", into
// `played`.  A game whose files were cut short when its match was killed
// (the .ggf without the .txt, or the other way round) is not counted, and
// with `tidy` its files are removed so that it can be played again.
// False with `error` for a record that is not a game of `tasks`, names
// other players, or cannot be read.
bool ReadPlayedGames(const std::string& dir, const std::vector<GameTask>& tasks, bool tidy,
                     std::map<size_t, GameRecord>* played, std::string* error);

}  // namespace host
