#include "host/engine_bench/engine_bench.h"

#include <cstdio>
#include <filesystem>

#include "host/lineup/player_kinds.h"
#include "host/notation/position_text.h"
#include "host/system/path_text.h"

namespace host {

namespace {

// FNV-1a, 64 bits: the signature only has to change when an answer does.
uint64_t Fnv1a(uint64_t hash, const std::string& text) {
  for (const unsigned char c : text) {
    hash ^= c;
    hash *= 0x100000001B3ull;
  }
  return hash;
}

constexpr uint64_t kFnvOffset = 0xCBF29CE484222325ull;

// One line per answer: "3 e6 remark 12.000000" ("-" for no score).
std::string AnswerLine(size_t index, const MoveAnswer& answer) {
  std::string line = std::to_string(index) + " ";
  if (!answer.ok()) return line + "failed: " + answer.reason + "\n";
  char score[32] = "-";
  if (answer.score) std::snprintf(score, sizeof score, "%f", *answer.score);
  return line + game::SquareName(answer.square) + " " + answer.remark + " " + score + "\n";
}

}  // namespace

const std::vector<std::string>& BenchPositions() {
  // Random games cut at the number of empty squares noted, chosen where
  // Bramble (default settings) has no two best moves of equal value at the
  // root: it breaks such ties at random, seeded with the time, which would
  // make its signature change from run to run.
  static const std::vector<std::string> positions = {
      "c4c3f5f4c2e6f6d6",                                                          // 52 empty
      "d3c5b6d2c4b5d6d7c6e3c3b7",                                                  // 48
      "e6f6g6d6c6c7d3h6f7e3f4e7e8b6e2g3",                                          // 44
      "f5f6e6f4g5h4e3d2g7c5g6h8c4h6h7b4e2f2b5a6",                                  // 40
      "e6f4d3c2g3c4c3e7c1b2d2h2f6g5a3e1e2e3e8a1g6f7h4h6",                          // 36
      "d3c3b3d6e6f6c4d2e2f3f7f2e1b2g2e3g6g1f4b4d7d1f5g3f1g4b5c2",                  // 32
      "c4e3f2c5f6f5e6d7g5b3b4f3e7g6b5c6g3g2h2a4g7b6c7d8a7h4a2g8f7a6c8f1",          // 28
      "f5d6c4g5f6f7e6c5g4c3f8e3b2f4b3d3h4g8d7e8c2d2b5b6e1e7f3c7c8a5b8f2e2h6h5a1",  // 24
      "f5d6c3d3c4g6g5f4g4h5g7b2c7b4f6d7a4b5c5e6d2h4e3f7a5c2a1a6g3d1c6h7c1c8f8h3e8b7h8d8",  // 20
      "c4c5e6c3b2f4c6d6g4d3c2d2e3b7f6b5c1f3d7e7a8g5g7d8b6h4g3g6a5a6e8e2a4f7h5a1g2b4f2g1"
      "f1h8h1b8",  // 16
      "e6f4f3d6c6e3g3g5d3c7f6f2f5b6b7b8a8g6c8d2c3c2g7h3c1b4c4b5h5g4f7f8d1h6a4c5e7b2e8a5"
      "h8h4a6e2g2h2",  // 14
      "f5f6d3g5g7c5h4d2b5g6f3f7c2h7g8h6d1b1e7e6e3f4b3d8h5h3g3f2f1a5h2g2c3e8g4d7d6g1f8b2"
      "h1e1b4h8a2e2c1b6",  // 12
      "d3c5e6f7d6e7d7c4g7e8b3c7b7g6b6a7d8e3b4c2f8c6d1c3f3g2f4h7a8e2a5b5a6f5g4b8h5g3d2f6"
      "f2g5h4g8h2c8h6b1h8g1",  // 10
  };
  return positions;
}

std::optional<EngineBench> RunEngineBench(const PlayerSpec& player, std::string* error) {
  std::unique_ptr<Player> engine = OpenPlayer(player, {}, error);
  if (!engine) return std::nullopt;
  EngineBench bench;
  bench.label = Utf8OfPath(PathFromUtf8(engine->Source()).filename());
  uint64_t signature = kFnvOffset;
  const std::vector<std::string>& positions = BenchPositions();
  for (size_t i = 0; i < positions.size(); ++i) {
    std::string parse_error;
    const std::optional<Line> line = ParseTranscript(positions[i], &parse_error);
    if (!line) {  // the list above is fixed; this would be a fault in it
      *error = "bench position " + std::to_string(i + 1) + ": " + parse_error;
      return std::nullopt;
    }
    const MoveAnswer answer = engine->Move({line->start, line->moves, line->final});
    bench.seconds += answer.seconds;
    signature = Fnv1a(signature, AnswerLine(i + 1, answer));
    if (!answer.ok()) {
      bench.failure = "position " + std::to_string(i + 1) + ": " + answer.reason;
      break;  // the worker is gone: every further answer would fail the same way
    }
    ++bench.answered;
  }
  bench.signature = signature;
  return bench;
}

std::string SignatureText(uint64_t signature) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(signature));
  return text;
}

}  // namespace host
