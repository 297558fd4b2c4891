#pragma once
// A fast stand-in for a plug-in, for the protocol fuzzers: it plays the
// lowest legal square with a score that it reports as its value (so NBoard's
// hints ask it about every move), and every seventh call it crashes, so
// that the adapters' restart path is fuzzed as well.
#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>

#include "host/gui_adapters/engine_slot.h"
#include "host/player/player.h"

namespace fuzz {

class FakePlayer : public host::Player {
 public:
  explicit FakePlayer(int* calls) : calls_(calls) {}
  std::string Name() const override { return "Fake Player"; }
  std::string Source() const override { return "fake"; }
  host::ValueReport Values() const override { return {host::ValueReport::Carrier::kScore, 10}; }
  host::MoveAnswer Move(const host::GameSoFar& game) override {
    host::MoveAnswer answer;
    if (++*calls_ % 7 == 0) {
      answer.failure = host::Failure::kCrashed;
      answer.reason = "crashed";
      return answer;
    }
    const uint64_t legal = game::LegalMoves(game.current);
    if (!legal) __builtin_trap();  // the adapters must never ask a side that cannot move
    answer.square = game::Squares(legal)[0];
    answer.score = -2.5;
    return answer;
  }

 private:
  int* calls_;
};

inline host::PlayerFactory FakeFactory(int* calls) {
  return [calls](std::string*) { return std::make_unique<FakePlayer>(calls); };
}

using Adapter = int (*)(host::EngineSlot&, std::istream&, std::ostream&);

// Runs a protocol adapter on the input's lines with a fresh fake player, and
// returns what it answered; an adapter that fails traps.
inline std::string AnswersOf(Adapter run, const uint8_t* data, size_t size) {
  int calls = 0;
  host::EngineSlot engine(FakeFactory(&calls));
  std::string error;
  if (!engine.Open(&error)) __builtin_trap();
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::ostringstream out;
  if (run(engine, in, out) != 0) __builtin_trap();
  return out.str();
}

}  // namespace fuzz
