/*
 * Recognises a plug-in file of this very build by its embedded stamp, and writes every root move's
 * score as the answer the plug-in itself would give. The stamp must match as a whole text, so the
 * engine is chosen by file content and interface, not by file name. The two reply functions keep
 * the order in which the search lists the moves, because `best` is an index into that list.
 */
#include "host/plugins/own_move_values.h"

#include <cstdio>

#include "ember/ember_move_scores.h"
#include "host/plugins/embedded_version.h"
#include "kite/kite_search.h"
#include "kite/kite_think.h"
#include "reversi_revision.h"
#include "rvs/rvs_protocol.h"

namespace host {

namespace {

// The stamp cmake/plugin_version.* writes into a plug-in of this build.
std::string StampOf(const char* name, const char* interface_name) {
  return std::string(name) + ", " + interface_name + " plug-in, version " REVERSI_VERSION_TEXT;
}

}  // namespace

OwnEngine RecogniseOwnEngine(const std::string& path, Interface interface) {
  const std::optional<EmbeddedVersion> stamp = ReadEmbeddedVersion(path);
  // The text alone is not enough: a file in the other system's binary format is refused even if
  // its stamp reads the same.
  if (!stamp || stamp->format != kNativeBinaryFormat || !stamp->text) return OwnEngine::kNone;
  if (interface == Interface::kRvs && *stamp->text == StampOf("Kite", "Rvs")) {
    return OwnEngine::kKite;
  }
  if (interface == Interface::kZug && *stamp->text == StampOf("Ember", "zug")) {
    return OwnEngine::kEmber;
  }
  return OwnEngine::kNone;
}

std::optional<OwnMoveReplies<std::string>> KiteMoveReplies(const std::string& position_string) {
  int8_t side;
  RvsBoard board;
  if (!ParsePositionString(position_string.c_str(), &side, &board)) return std::nullopt;
  KiteMoveScore scores[64];
  const int count = SearchRootMoveScores(&board, side, scores);
  if (count == 0) return std::nullopt;
  OwnMoveReplies<std::string> own;
  // At i = 0 the move is compared with itself, so best stays 0. Scores 5, 9, 9 give best = 1,
  // since an equal score does not replace an earlier one.
  for (int i = 0; i < count; ++i) {
    const KiteMoveScore& move = scores[i];
    // The first of the best in the root's order is its move.
    if (move.score > scores[own.best].score) own.best = i;
    own.replies.push_back(
        FormatMoveReply(move.column, move.row, kKiteSearchedRemark, KiteReplyScore(move.score)));
  }
  return own;
}

std::optional<OwnMoveReplies<ZugReply>> EmberMoveReplies(const ZugRequest& request) {
  EmberMoveScore scores[64];
  const int count =
      EmberMoveScores(request.board, request.opponent_colour, request.own_colour, scores);
  if (count <= 0) return std::nullopt;
  OwnMoveReplies<ZugReply> own;
  for (int i = 0; i < count; ++i) {
    const EmberMoveScore& move = scores[i];
    // The smallest cell index among the best is its move.
    if (move.score > scores[own.best].score) own.best = i;
    // Room enough: an int takes at most 11 characters, so the remark has at most 18 and the final
    // null.
    char remark[32];
    std::snprintf(remark, sizeof remark, "STATE(%d)", move.score);
    own.replies.push_back({move.move.x, move.move.y, std::string(remark)});
  }
  return own;
}

}  // namespace host
