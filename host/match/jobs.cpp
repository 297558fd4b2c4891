/*
 * Picks how many games run at once: the request, raised to at least one, then cut to the game
 * count or twice the processors.
 */
#include "host/match/jobs.h"

#include <algorithm>

namespace host {

JobCount LimitJobs(int asked, size_t games, unsigned processors) {
  JobCount count;
  count.jobs = std::max(1, asked);
  const size_t most = 2 * static_cast<size_t>(std::max(1u, processors));
  // Asked 10 on 4 processors: 3 games give 3 jobs, 20 games give 8.
  if (games <= most && static_cast<size_t>(count.jobs) > games) {
    count.jobs = static_cast<int>(std::max<size_t>(1, games));
    count.capped = "no more jobs than games";
  } else if (static_cast<size_t>(count.jobs) > most) {
    count.jobs = static_cast<int>(most);
    count.capped = "at most twice the " + CountOf(std::max(1u, processors), "processor");
  }
  return count;
}

std::string CountOf(size_t count, const std::string& singular) {
  return std::to_string(count) + " " + singular + (count == 1 ? "" : "s");
}

}  // namespace host
