#pragma once
// Times a perft walk: wall-clock and processor time, and the leaves per
// second of processor time (the fairer figure on a busy machine).
#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>

namespace host {

class PerftTimer {
 public:
  PerftTimer();
  // "212258800 leaves in 0.412 s (processor 0.405 s): 524 M leaves/s, plain walk"
  // A walk of less processor time than kShortestTimed gets no rate.
  std::string Report(uint64_t leaves, const std::string& how) const;

  static constexpr double kShortestTimed = 0.02;  // seconds

 private:
  std::chrono::steady_clock::time_point wall_start_;
  std::clock_t processor_start_;
};

}  // namespace host
