#pragma once
// Our own engines' value of every legal move, from their search code linked
// into the worker.  The plug-in interfaces give one answer per position, so
// for Kite and Ember the worker searches each move as the engine's root does
// and writes each value as the plug-in's answer for that move would carry it:
// the host then reads hints as it reads moves.  Only a file of this very
// build is taken for ours (its embedded stamp says so).
#include <optional>
#include <string>
#include <vector>

#include "host/plugins/plugin_protocol.h"

namespace host {

enum class OwnEngine { kNone, kKite, kEmber };

// Which of our engines the file at `path`, loaded with `interface`, is a
// build of: its embedded stamp must be the one this build writes.
OwnEngine RecogniseOwnEngine(const std::string& path, Interface interface);

// An engine's answer for every legal move of a position, in the order its
// root breaks ties, and the one its search of the position gives.
template <typename Reply>
struct OwnMoveReplies {
  std::vector<Reply> replies;
  size_t best = 0;
};

// Kite's MoveReply for each legal move of the PositionString; nullopt when it
// is not one, or its side to move has no move.
std::optional<OwnMoveReplies<std::string>> KiteMoveReplies(const std::string& position_string);

// Ember's answer for each legal move of the zug_think call; nullopt when
// there is none, or a node could not be allocated.
std::optional<OwnMoveReplies<ZugReply>> EmberMoveReplies(const ZugRequest& request);

}  // namespace host
