#pragma once
// `reversi bench`: every engine answers the same fixed positions through the
// normal worker path, and a signature (a hash of every answer) shows at a
// glance whether a change to an engine altered any of its answers.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/player/player_spec.h"

namespace host {

// The bench positions as transcripts from the start, from the opening to
// ten empty squares; the side to move can move in each.
const std::vector<std::string>& BenchPositions();

struct EngineBench {
  std::string label;              // the plug-in's file name, "Kite.rvs"
  int answered = 0;               // positions answered with a legal move
  double seconds = 0.0;           // wall-clock time of all the calls
  std::optional<uint64_t> nodes;  // searched nodes, when the engine reports them
  uint64_t signature = 0;         // FNV-1a of every answer: move, remark, score
  std::string failure;            // the first answer that was not a legal move
};

// Asks the engine `player` for a move in every
// bench position, in order, in one worker.  nullopt and `error` when it
// cannot be opened.
std::optional<EngineBench> RunEngineBench(const PlayerSpec& player, std::string* error);

// The signature as the bench prints it: 16 hexadecimal digits.
std::string SignatureText(uint64_t signature);

}  // namespace host
