// Kite through its RvsThink export on fixed positions: time per move and
// search calls per second (the engine is built here with its call counter),
// plus the hot paths on their own.
//
//   build/linux/bin/kite_bench
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/kite_bench_positions.h"
#include "kite/kite_bitboard.h"
#include "kite/kite_evaluation.h"
#include "kite/kite_search.h"
#include "kite/kite_search_reference.h"
#include "rvs/rvs_interface.h"
#include "rvs/rvs_protocol.h"

namespace {

// Measures Kite at three levels: the RvsThink export on position strings, the root search on
// parsed boards, and the evaluation and move routines alone. Search effort is read from the global
// KiteSearchCalls, which is never reset here; the difference across each iteration is added up
// instead. The lower levels parse their positions before the timed loop, while RvsThink receives
// the strings themselves, so its handling of them is part of its time.
void ThinkOnEach(benchmark::State& state, const char* const (&positions)[20]) {
  uint64_t calls = 0;
  int64_t moves = 0;
  for (auto _ : state) {
    const uint64_t before = KiteSearchCalls;
    for (const char* position : positions) benchmark::DoNotOptimize(RvsThink(0, position));
    calls += KiteSearchCalls - before;
    // The 20 is safe to write out because the parameter type accepts only arrays of exactly that
    // length.
    moves += 20;
  }
  state.counters["time/move"] = benchmark::Counter(
      static_cast<double>(moves), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["nodes/s"] =
      benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kIsRate);
  state.counters["nodes/move"] = static_cast<double>(calls) / static_cast<double>(moves);
}

void BM_Think29PlusEmpties(benchmark::State& state) { ThinkOnEach(state, kOpeningPositions); }
void BM_Think11To28Empties(benchmark::State& state) { ThinkOnEach(state, kMidgamePositions); }
void BM_Think10Empties(benchmark::State& state) { ThinkOnEach(state, kEndgamePositions); }

// The side to move is parsed but dropped: the evaluations take only the board, and BM_PlayMove
// tries both colours.
std::vector<RvsBoard> AllBoards() {
  std::vector<RvsBoard> boards;
  // Pointers to the arrays keep their length in the type, so the inner loop can walk each one.
  for (const auto* set : {&kOpeningPositions, &kMidgamePositions, &kEndgamePositions}) {
    for (const char* position : *set) {
      int8_t side;
      RvsBoard board;
      ParsePositionString(position, &side, &board);
      boards.push_back(board);
    }
  }
  return boards;
}

// The fast search against the plain one that defines its answers, on all 60
// positions: their times' ratio is how far the fast search has come.
template <typename Search>
void SearchAll(benchmark::State& state, Search search) {
  // Unlike AllBoards this keeps the side, which the searches need.
  std::vector<std::pair<int8_t, RvsBoard>> boards;
  for (const auto* set : {&kOpeningPositions, &kMidgamePositions, &kEndgamePositions}) {
    for (const char* position : *set) {
      int8_t side;
      RvsBoard board;
      ParsePositionString(position, &side, &board);
      boards.emplace_back(side, board);
    }
  }
  uint64_t calls = 0;
  for (auto _ : state) {
    const uint64_t before = KiteSearchCalls;
    for (const auto& [side, board] : boards) {
      int column;
      int row;
      int score;
      benchmark::DoNotOptimize(search(&board, side, &column, &row, &score));
    }
    calls += KiteSearchCalls - before;
  }
  // One iteration searches all 60 positions, so the reported time covers the whole set while this
  // counter is per position.
  state.counters["nodes/move"] =
      static_cast<double>(calls) / static_cast<double>(state.iterations() * boards.size());
}

void BM_PlainSearchAll60(benchmark::State& state) { SearchAll(state, ReferenceSearchRoot); }
void BM_SearchAll60(benchmark::State& state) { SearchAll(state, SearchRoot); }

void BM_EvaluatePosition(benchmark::State& state) {
  const std::vector<RvsBoard> boards = AllBoards();
  for (auto _ : state) {
    for (const RvsBoard& board : boards) benchmark::DoNotOptimize(EvaluatePosition(&board));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(boards.size()));
}

// The boards are split into disc masks beforehand, so the cost of SplitBoard is left out; the
// positions are those of BM_EvaluatePosition.
void BM_EvaluateDiscs(benchmark::State& state) {
  std::vector<std::pair<uint64_t, uint64_t>> discs;
  for (const RvsBoard& board : AllBoards()) {
    uint64_t plus;
    uint64_t minus;
    kite::SplitBoard(&board, &plus, &minus);
    discs.emplace_back(plus, minus);
  }
  for (auto _ : state) {
    for (const auto& [plus, minus] : discs) benchmark::DoNotOptimize(EvaluateDiscs(plus, minus));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(discs.size()));
}

// Every empty square of every board for both colours: mostly illegal tries,
// as in the search.
void BM_PlayMove(benchmark::State& state) {
  const std::vector<RvsBoard> boards = AllBoards();
  int64_t tries = 0;
  for (auto _ : state) {
    for (const RvsBoard& board : boards) {
      // Each try may overwrite child, while the source board is const, so all tries on a board
      // start from the same position.
      RvsBoard child;
      // The range spans 71 indexes for 64 squares, so not every index is a playing square; only
      // cells equal to kEmpty are tried.
      for (int square = 10; square <= 80; ++square) {
        if (board.cells[square] != kEmpty) continue;
        benchmark::DoNotOptimize(PlayMove(&board, &child, square, 1));
        benchmark::DoNotOptimize(PlayMove(&board, &child, square, -1));
        // Counted as it goes because the number of empty squares differs from board to board.
        tries += 2;
      }
    }
  }
  state.SetItemsProcessed(tries);
}

BENCHMARK(BM_Think29PlusEmpties)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Think11To28Empties)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Think10Empties)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSearchAll60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchAll60)->Unit(benchmark::kMillisecond);
// The routines alone keep the library's default unit, nanoseconds, as one pass over the boards is
// far shorter than a search.
BENCHMARK(BM_EvaluatePosition);
BENCHMARK(BM_EvaluateDiscs);
BENCHMARK(BM_PlayMove);

}  // namespace

BENCHMARK_MAIN();
