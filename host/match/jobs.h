#pragma once
// How many games of a match or tournament run at once.
#include <cstddef>
#include <string>

namespace host {

struct JobCount {
  int jobs = 1;
  std::string capped;  // why fewer than asked for: "no more jobs than games"
};

// `asked` games at once (--jobs), but no more than there are games (the rest
// would have nothing to do) and no more than twice the `processors` (a game
// keeps about one processor busy, its engines taking turns; beyond twice as
// many they only wait for each other, and a time limit counts the wait).
// `processors` 0: unknown, taken as 1.
JobCount LimitJobs(int asked, size_t games, unsigned processors);

// "1 job", "2 jobs".
std::string CountOf(size_t count, const std::string& singular);

}  // namespace host
