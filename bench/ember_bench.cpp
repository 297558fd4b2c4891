// Ember's search on fixed positions: time per move, nodes per second and the
// peak number of live successor nodes.  Linked with the counting build of the
// engine, which counts node allocations and frees.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "bench/ember_positions.h"
#include "ember/ember_bitboard_search.h"
#include "ember/ember_colours.h"
#include "ember/ember_instrumentation.h"
#include "ember/ember_search.h"
#include "ember/ember_think.h"

namespace {

std::array<uint8_t, 64> Board(const EmberBenchPosition& position) {
  std::array<uint8_t, 64> board{};
  for (int i = 0; i < 64; ++i) {
    // A digit becomes its own value, '2' giving 2, and '.' becomes 0 for an empty square.
    board[i] = position.cells[i] == '.' ? 0 : static_cast<uint8_t>(position.cells[i] - '0');
  }
  return board;
}

// N comes from the array itself, so the loops and the move count follow the size of the set.
template <size_t N>
void ThinkOnAll(benchmark::State& state, const EmberBenchPosition (&positions)[N]) {
  std::array<std::array<uint8_t, 64>, N> boards;
  for (size_t i = 0; i < N; ++i) boards[i] = Board(positions[i]);
  uint64_t nodes = 0;
  int64_t peak = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < N; ++i) {
      // Reset before every move, so peak_live belongs to one move; `built` is therefore added up
      // here, while the peak keeps the largest value seen.
      ResetEmberNodeCounters();
      int32_t x;
      int32_t y;
      const int own = positions[i].to_move;
      // The codes are 1 and 2, so 3 - own is the other side: 3 - 1 = 2 and 3 - 2 = 1.
      benchmark::DoNotOptimize(EmberThink(boards[i].data(), 3 - own, own, &x, &y));
      nodes += EmberCounters.built;
      peak = std::max(peak, EmberCounters.peak_live);
    }
  }
  // Each iteration answers all N positions, so 5 iterations over 8 positions would be 40 moves.
  const double moves = static_cast<double>(state.iterations() * N);
  state.counters["time_per_move"] =
      benchmark::Counter(moves, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["nodes_per_second"] =
      benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
  state.counters["nodes_per_move"] = static_cast<double>(nodes) / moves;
  // A plain maximum, so it is neither divided by the time nor by the moves.
  state.counters["peak_live_nodes"] = static_cast<double>(peak);
}

void BM_EmberMidgameDepth3(benchmark::State& state) { ThinkOnAll(state, kEmberMidgamePositions); }
void BM_EmberEndgame10Empties(benchmark::State& state) {
  ThinkOnAll(state, kEmberEndgamePositions);
}

// The search alone, the plain MinimaxSearch against the bitboard one that
// EmberThink runs: their times' ratio is what the bitboards and, to the end
// of the game, the pruning gave.
template <size_t N, typename Search>
void SearchOnAll(benchmark::State& state, const EmberBenchPosition (&positions)[N], Search search) {
  std::array<std::array<uint8_t, 64>, N> boards;
  for (size_t i = 0; i < N; ++i) boards[i] = Board(positions[i]);
  for (auto _ : state) {
    for (size_t i = 0; i < N; ++i) {
      EmberOwnColour = static_cast<uint8_t>(positions[i].to_move);
      EmberOpponentColour = static_cast<uint8_t>(3 - positions[i].to_move);
      int score;
      benchmark::DoNotOptimize(
          search(boards[i].data(), EmberOwnColour, EmberSearchDepth(boards[i].data()), &score));
    }
  }
  state.counters["time_per_move"] =
      benchmark::Counter(static_cast<double>(state.iterations() * N),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_EmberEndgamePlainSearch(benchmark::State& state) {
  SearchOnAll(state, kEmberEndgamePositions, MinimaxSearch);
}
void BM_EmberEndgameBitboardSearch(benchmark::State& state) {
  SearchOnAll(state, kEmberEndgamePositions, BitboardMinimaxSearch);
}

// Each ten-empties position alone, through EmberThink: its move (8 * x + y),
// the nodes its search built and the peak of live nodes, and the nodes of
// the plain MinimaxSearch on it.
void BM_EmberEndgamePosition(benchmark::State& state) {
  const EmberBenchPosition& position = kEmberEndgamePositions[state.range(0)];
  const std::array<uint8_t, 64> board = Board(position);
  int32_t x = -1;
  int32_t y = -1;
  for (auto _ : state) {
    ResetEmberNodeCounters();
    benchmark::DoNotOptimize(
        EmberThink(board.data(), 3 - position.to_move, position.to_move, &x, &y));
  }
  state.counters["move"] = 8 * x + y;
  state.counters["nodes"] = static_cast<double>(EmberCounters.built);
  state.counters["peak_live_nodes"] = static_cast<double>(EmberCounters.peak_live);
  ResetEmberNodeCounters();
  int score;  // the colours are EmberThink's
  MinimaxSearch(board.data(), EmberOwnColour, EmberSearchDepth(board.data()), &score);
  state.counters["plain_nodes"] = static_cast<double>(EmberCounters.built);
}

BENCHMARK(BM_EmberMidgameDepth3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmberEndgame10Empties)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmberEndgamePlainSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmberEndgameBitboardSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmberEndgamePosition)->DenseRange(0, 9)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
