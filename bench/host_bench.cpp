// Speed of the host's own work: perft over the host board (move generation
// and flips), and one move's round trip through a plug-in worker.
#include <benchmark/benchmark.h>

#include <memory>

#include "game/game_perft.h"
#include "host/plugins/plugin.h"

namespace {

void BM_Perft(benchmark::State& state) {
  const int depth = static_cast<int>(state.range(0));
  uint64_t leaves = 0;
  for (auto _ : state) {
    leaves = game::Perft(game::StartPosition(), depth);
    benchmark::DoNotOptimize(leaves);
  }
  state.counters["leaves"] = static_cast<double>(leaves);
  state.counters["leaves/s"] = benchmark::Counter(static_cast<double>(leaves),
                                                  benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Perft)->Arg(9)->Arg(10)->Arg(11)->Unit(benchmark::kMillisecond);

// The hashed walk, table included (making and clearing it is part of the cost).
void BM_HashedPerft(benchmark::State& state) {
  const int depth = static_cast<int>(state.range(0));
  uint64_t leaves = 0;
  for (auto _ : state) {
    leaves = game::HashedPerft(game::StartPosition(), depth, game::DefaultPerftTableBytes(depth));
    benchmark::DoNotOptimize(leaves);
  }
  state.counters["leaves"] = static_cast<double>(leaves);
  state.counters["leaves/s"] = benchmark::Counter(static_cast<double>(leaves),
                                                  benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_HashedPerft)->Arg(11)->Arg(12)->Unit(benchmark::kMillisecond);

// The host's cost per move (request, reply, checks) with Otter, which
// answers in microseconds.
void BM_WorkerRoundTrip(benchmark::State& state) {
  std::string error;
  std::unique_ptr<host::Plugin> engine =
      host::Plugin::Load(std::string(PLUGIN_DIR) + "/Otter.rvs", {}, &error);
  if (!engine) {
    state.SkipWithError(error.c_str());
    return;
  }
  const game::Position start = game::StartPosition();
  for (auto _ : state) {
    const host::MoveAnswer answer = engine->Think(start);
    benchmark::DoNotOptimize(answer.square);
  }
}
BENCHMARK(BM_WorkerRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace
