#pragma once
// A game record pasted or opened on the Replay page, in any of the forms the
// host writes or reads: a GGF record, the host's own .txt record (comment
// lines "# black: Kite", "# result: ...", "# start: <board>", then the
// moves) or a plain transcript ("f5d6c3...").
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/game_board.h"

namespace host::web {

struct GameText {
  std::string format;                             // "ggf", "txt" or "transcript"
  std::string black, white;                       // the players, empty when not told
  std::string result;                             // as the record writes it, empty when not told
  std::map<std::string, std::string> properties;  // a GGF record's
  game::Position start;
  std::vector<int> moves;  // kPass for passes
  std::vector<game::Colour> movers;
};

// nullopt and a one-line `error` when `text` is none of the three, or its
// moves do not replay.
std::optional<GameText> ReadGameText(const std::string& text, std::string* error);

// The result as a person reads it: "black wins 48–16", "draw 32–32"; for a
// game that did not reach its end, the record's own result beside the
// discs: "black 30, white 20 (result in the record: +T)".
std::string PersonResult(const GameText& game, const game::Position& final);

}  // namespace host::web
