// Speed of Bramble with its default settings: one move per position of the
// fixed sets at each mode boundary, the hot routines alone, and the slowest
// move of ten complete self-play games.
//   bramble_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <iterator>
#include <span>
#include <vector>

#include "bench/bramble_positions.h"
#include "bramble/bramble_bit_evaluate.h"
#include "bramble/bramble_bitboard.h"
#include "bramble/bramble_board.h"
#include "bramble/bramble_endgame.h"
#include "bramble/bramble_evaluate.h"
#include "bramble/bramble_search.h"
#include "bramble/bramble_settings.h"
#include "bramble/bramble_think.h"
#include "game/game_board.h"
#include "host/plugins/zug_codec.h"
#include "rng/draw_random.h"

namespace {

using bramble_bench::kEarlyMidgame;
using bramble_bench::kFfoEndgames;
using bramble_bench::kFourteenEmpty;
using bramble_bench::kSeventeenEmpty;
using bramble_bench::kThirteenEmpty;
using bramble_bench::kTwentyOneEmpty;

// Measures Bramble through Google Benchmark at several levels, from a whole answer down to one
// flip test. Position strings are first turned into the cell array the think functions take, with
// the side to move as code 1. Node counts come from the global BrambleNodes, which is zeroed
// before a timed loop and read after it. The depth settings and BrambleOwnCode are globals as
// well, so a benchmark that depends on them sets them itself instead of relying on what an earlier
// one left behind.
struct ZugPosition {
  uint8_t cells[64];
};

// Own discs code 1, the other side's 2.
ZugPosition ToZug(const char* text) {
  ZugPosition zug{};
  for (int i = 0; i < 64; ++i) {
    const int x = i % 8;
    const int y = i / 8;
    // The text runs row by row but the cells run column by column, so the index is transposed: i =
    // 10 gives x = 2, y = 1 and cell 17. A character other than 'X' or 'O' becomes an empty
    // square.
    zug.cells[8 * x + y] = text[i] == 'X' ? 1 : text[i] == 'O' ? 2 : 0;
  }
  return zug;
}

std::vector<ZugPosition> ToZug(std::span<const char* const> texts) {
  std::vector<ZugPosition> positions;
  for (const char* text : texts) positions.push_back(ToZug(text));
  return positions;
}

// These globals outlive a benchmark, and BM_ExactFfo raises two of them, so depths must be put
// back before the default modes are timed.
void UseDefaultSettings() {
  Depth = kDefaultDepth;
  AllSettingDepth = kDefaultAllSettingDepth;
  AllSettingForWinDepth = kDefaultAllSettingForWinDepth;
}

void AddNodeCounters(benchmark::State& state, uint64_t nodes, int64_t moves) {
  state.counters["nodes_per_s"] =
      benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
  // A rate divides by the measured time and kInvert turns the result over: 16 moves in 4 seconds
  // are 4 per second, shown as 0.25 seconds per move.
  state.counters["s_per_move"] = benchmark::Counter(
      static_cast<double>(moves), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // A plain ratio that does not involve time; it needs at least one move counted.
  state.counters["nodes_per_move"] = static_cast<double>(nodes) / static_cast<double>(moves);
}

using ThinkFunction = const char* (*)(int32_t, const uint8_t*, int32_t, int32_t, int32_t*,
                                      int32_t*);

// One iteration answers every position of the set once.
void ThinkOverSet(benchmark::State& state, std::span<const char* const> texts,
                  ThinkFunction think = BrambleThink) {
  UseDefaultSettings();
  const std::vector<ZugPosition> positions = ToZug(texts);
  // The library may call a benchmark function several times with growing iteration counts, so the
  // count starts again here to match the moves of this call.
  BrambleNodes = 0;
  int64_t moves = 0;
  for (auto _ : state) {
    for (const ZugPosition& p : positions) {
      // Seeding before each position keeps its random draws independent of the positions and
      // iterations before it, and the same for both think functions.
      SeedRandom(1);
      int32_t x = -1, y = -1;
      // The opponent's code 2 comes before the own code 1, matching ToZug. DoNotOptimize keeps the
      // compiler from dropping a result nobody reads.
      benchmark::DoNotOptimize(think(0, p.cells, 2, 1, &x, &y));
      benchmark::DoNotOptimize(x);
      ++moves;
    }
  }
  AddNodeCounters(state, BrambleNodes, moves);
}

void BM_Think13EmptyExact(benchmark::State& state) { ThinkOverSet(state, kThirteenEmpty); }
void BM_Think14EmptyDepth7(benchmark::State& state) { ThinkOverSet(state, kFourteenEmpty); }
void BM_Think17EmptyDepth6(benchmark::State& state) { ThinkOverSet(state, kSeventeenEmpty); }
void BM_Think21EmptyDepth5(benchmark::State& state) { ThinkOverSet(state, kTwentyOneEmpty); }
void BM_ThinkEarlyMidgame(benchmark::State& state) { ThinkOverSet(state, kEarlyMidgame); }
BENCHMARK(BM_Think13EmptyExact)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Think14EmptyDepth7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Think17EmptyDepth6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Think21EmptyDepth5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThinkEarlyMidgame)->Unit(benchmark::kMillisecond);

// The same through the plain evaluation and searches (BrambleThinkPlain).
void BM_Plain13EmptyExact(benchmark::State& state) {
  ThinkOverSet(state, kThirteenEmpty, BrambleThinkPlain);
}
void BM_Plain14EmptyDepth7(benchmark::State& state) {
  ThinkOverSet(state, kFourteenEmpty, BrambleThinkPlain);
}
void BM_Plain17EmptyDepth6(benchmark::State& state) {
  ThinkOverSet(state, kSeventeenEmpty, BrambleThinkPlain);
}
void BM_Plain21EmptyDepth5(benchmark::State& state) {
  ThinkOverSet(state, kTwentyOneEmpty, BrambleThinkPlain);
}
void BM_PlainEarlyMidgame(benchmark::State& state) {
  ThinkOverSet(state, kEarlyMidgame, BrambleThinkPlain);
}
BENCHMARK(BM_Plain13EmptyExact)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Plain14EmptyDepth7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Plain17EmptyDepth6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Plain21EmptyDepth5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainEarlyMidgame)->Unit(benchmark::kMillisecond);

// One FFO position (argument 40 to 49 for #40 to #49) answered in exact mode,
// with AllSettingDepth and AllSettingForWinDepth set to its number of empty
// squares.  Reports the move (0-based x * 8 + y), the final balance found,
// the empty squares and the nodes of one answer.
void BM_ExactFfo(benchmark::State& state) {
  UseDefaultSettings();
  // Argument 40 picks entry 0 and 49 entry 9, so the registered range must stay in step with the
  // array.
  const char* text = kFfoEndgames[state.range(0) - 40];
  const int empties = static_cast<int>(std::count(text, text + 64, '-'));
  AllSettingDepth = empties;
  AllSettingForWinDepth = empties;
  const ZugPosition p = ToZug(text);
  BrambleNodes = 0;
  int64_t moves = 0;
  int32_t x = -1, y = -1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(BrambleThink(0, p.cells, 2, 1, &x, &y));
    ++moves;
  }
  // Taken before the balance is solved below, so that extra solve adds nothing to the reported
  // nodes.
  AddNodeCounters(state, BrambleNodes, moves);
  state.counters["empties"] = empties;
  // Set before the conversion, which is not told through its arguments which code is Bramble's.
  BrambleOwnCode = 1;
  BrambleBoard board;
  ConvertZugBoard(&board, p.cells);
  const BitPosition bits = ToBitPosition(&board);
  state.counters["move"] = 8 * x + y;
  // A balance on 64 squares lies between -64 and 64, so the window -65 to 65 contains every
  // possible result and its bounds cannot cut the answer short.
  state.counters["balance"] = SolveExactBalance(bits.own, bits.opponent, -65, 65);
  // Undoes the raised depths for whatever benchmark runs next in this process.
  UseDefaultSettings();
}
// A single iteration stops the library from repeating a long solve to fill its minimum running
// time.
BENCHMARK(BM_ExactFfo)->DenseRange(40, 49)->Iterations(1)->Unit(benchmark::kMillisecond);

// The hot routines alone, over the 21-empty and early positions.
struct Root {
  BrambleBoard board;
  CandidateList list;
};

// Builds all boards and their square lists up front, so that conversion and listing stay outside
// the timed loops.
std::vector<Root> Roots() {
  std::vector<Root> roots;
  BrambleOwnCode = 1;
  // The spans are spelled out because bare array names in the braces would decay to pointers and
  // lose the length that ToZug needs.
  for (auto set : {std::span<const char* const>(kTwentyOneEmpty),
                   std::span<const char* const>(kEarlyMidgame)}) {
    for (const ZugPosition& p : ToZug(set)) {
      Root root;
      ConvertZugBoard(&root.board, p.cells);
      ListEmptySquares(&root.board, &root.list);
      roots.push_back(root);
    }
  }
  return roots;
}

void BM_PlayAndFlip(benchmark::State& state) {
  const std::vector<Root> roots = Roots();
  BrambleBoard child;
  int64_t calls = 0;
  for (auto _ : state) {
    for (const Root& root : roots) {
      for (int n = 0; n < root.list.count; ++n) {
        // Both colours are tried on each listed square, legal or not: a root with 21 entries gives
        // 42 calls.
        for (int colour : {1, -1}) {
          benchmark::DoNotOptimize(PlayAndFlip(&root.board, &child, root.list.entries[n].x,
                                               root.list.entries[n].y, colour));
          ++calls;
        }
      }
      // Makes the compiler treat the writes to child as observed, although nothing here reads that
      // board.
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(calls);
}
BENCHMARK(BM_PlayAndFlip);

// Uses the same squares and colours as BM_PlayAndFlip but builds no child board, so the two rates
// compare call for call.
void BM_CanFlip(benchmark::State& state) {
  const std::vector<Root> roots = Roots();
  int64_t calls = 0;
  for (auto _ : state) {
    for (const Root& root : roots) {
      for (int n = 0; n < root.list.count; ++n) {
        for (int colour : {1, -1}) {
          benchmark::DoNotOptimize(
              CanFlip(&root.board, root.list.entries[n].x, root.list.entries[n].y, colour));
          ++calls;
        }
      }
    }
  }
  state.SetItemsProcessed(calls);
}
BENCHMARK(BM_CanFlip);

// One item here is the evaluation of a whole position, not of one square.
void BM_BrambleEvaluate(benchmark::State& state) {
  const std::vector<Root> roots = Roots();
  int64_t calls = 0;
  for (auto _ : state) {
    for (const Root& root : roots) {
      benchmark::DoNotOptimize(BrambleEvaluate(&root.board, &root.list));
      ++calls;
    }
  }
  state.SetItemsProcessed(calls);
}
BENCHMARK(BM_BrambleEvaluate);

void BM_BrambleEvaluateBits(benchmark::State& state) {
  // The two vectors run in parallel: entry n of each comes from the same root. They are filled
  // before timing, so the cost of converting to bitboards is not measured.
  std::vector<BitPosition> positions;
  std::vector<uint64_t> listed;
  for (const Root& root : Roots()) {
    positions.push_back(ToBitPosition(&root.board));
    listed.push_back(SquaresOf(&root.list));
  }
  int64_t calls = 0;
  for (auto _ : state) {
    for (size_t n = 0; n < positions.size(); ++n) {
      benchmark::DoNotOptimize(
          BrambleEvaluateBits(positions[n].own, positions[n].opponent, listed[n]));
      ++calls;
    }
  }
  state.SetItemsProcessed(calls);
}
BENCHMARK(BM_BrambleEvaluateBits);

// CPU time of this thread, so that other load on the machine does not count.
double ThreadSeconds() {
  timespec now;
  // This clock counts only the calling thread, so work done on another thread would not show.
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// Ten complete games of Bramble against itself from the start, each game
// from its own seed; reports the slowest single move (CPU time).
void BM_SelfPlayTenGames(benchmark::State& state) {
  UseDefaultSettings();
  double slowest = 0;
  double total = 0;
  int64_t moves = 0;
  int slowest_empties = 0;
  BrambleNodes = 0;
  for (auto _ : state) {
    for (int game_number = 0; game_number < 10; ++game_number) {
      // Seeds 1 to 10, one for each game, make a run repeatable.
      SeedRandom(static_cast<uint32_t>(game_number + 1));
      game::Position p = game::StartPosition();
      while (!game::GameOver(p)) {
        // The game is not over but the mover has no move, so it passes without asking the engine;
        // passes enter neither the move count nor the times.
        if (game::LegalMoves(p) == 0) {
          game::Pass(p);
          continue;
        }
        uint8_t zug[64];
        const bool black = p.to_move == game::Colour::Black;
        // The mover gets code 1 and the other side 2 whichever colour it plays, so the call below
        // can pass the same codes every time.
        host::ToZugBoard(p, zug, black ? 1 : 2, black ? 2 : 1);
        int32_t x = -1, y = -1;
        const double start = ThreadSeconds();
        BrambleThink(0, zug, 2, 1, &x, &y);
        const double seconds = ThreadSeconds() - start;
        // Counted before the move is played, so it describes the position that was answered: 60
        // for the first move of a game.
        const int empties = 64 - game::CountDiscs(p.black | p.white);
        // The strict comparison keeps the earlier move on a tie.
        if (seconds > slowest) {
          slowest = seconds;
          slowest_empties = empties;
        }
        total += seconds;
        ++moves;
        if (!game::Play(p, game::SquareIndex(x, y))) state.SkipWithError("illegal move");
      }
    }
  }
  state.counters["slowest_move_s"] = slowest;
  state.counters["slowest_move_empties"] = slowest_empties;
  state.counters["mean_move_s"] = total / static_cast<double>(moves);
  state.counters["moves"] = static_cast<double>(moves);
  // Divided by the summed thinking time, not the loop's time, which also includes the host's move
  // generation and play.
  state.counters["nodes_per_s"] = static_cast<double>(BrambleNodes) / total;
}
BENCHMARK(BM_SelfPlayTenGames)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
