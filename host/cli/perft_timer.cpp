#include "host/cli/perft_timer.h"

#include <cstdio>

namespace host {

PerftTimer::PerftTimer()
    : wall_start_(std::chrono::steady_clock::now()), processor_start_(std::clock()) {}

std::string PerftTimer::Report(uint64_t leaves, const std::string& how) const {
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start_).count();
  const double processor = static_cast<double>(std::clock() - processor_start_) / CLOCKS_PER_SEC;
  // The processor clock ticks in milliseconds at best (Windows): a walk of a
  // few ticks has no rate worth printing.
  char rate[48] = "too quick to give a rate";
  if (processor >= kShortestTimed) {
    std::snprintf(rate, sizeof rate, "%.0f M leaves/s",
                  static_cast<double>(leaves) / processor / 1e6);
  }
  char text[192];
  std::snprintf(text, sizeof text, "%llu leaves in %.3f s (processor %.3f s): %s, %s",
                static_cast<unsigned long long>(leaves), wall, processor, rate, how.c_str());
  return text;
}

}  // namespace host
