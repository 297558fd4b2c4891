#pragma once
// A fast stand-in for a plug-in, for the protocol fuzzers: it plays the
// lowest legal square with a score, and every seventh call it crashes, so
// that the adapters' restart path is fuzzed as well.
#include <memory>
#include <string>

#include "host/player/player.h"
#include "host/protocols/engine_slot.h"

namespace fuzz {

class FakePlayer : public host::Player {
 public:
  explicit FakePlayer(int* calls) : calls_(calls) {}
  std::string Name() const override { return "Fake Player"; }
  std::string Source() const override { return "fake"; }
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

}  // namespace fuzz
