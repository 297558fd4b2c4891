/*
 * Turns positions and moves into the JSON objects that live games, matches and replays share, with
 * squares written as names.
 */
#include "host/web/position_json.h"

#include "host/notation/position_text.h"

namespace host::web {

namespace {

Json SquareList(uint64_t mask) {
  Json list = Json::array();
  for (int square : game::Squares(mask)) list.push_back(game::SquareName(square));
  return list;
}

}  // namespace

Json PositionJson(const game::Position& position) {
  const std::string text = FormatBoard(position);
  return {{"position", text},
          {"board", text.substr(0, 64)},
          {"to_move", ColourName(position.to_move)},
          {"legal", SquareList(game::LegalMoves(position))},
          {"discs",
           {{"black", game::DiscCount(position, game::Colour::Black)},
            {"white", game::DiscCount(position, game::Colour::White)}}},
          {"over", game::GameOver(position)}};
}

Json MoveJson(const MoveRecord& move, const game::Position& before) {
  // The keys opening, remark and score are added only when the move has them, so a reader must
  // expect them to be absent.
  Json json = {{"colour", ColourName(move.colour)}};
  if (move.square == kPass) {
    json["square"] = "pass";
    json["flips"] = Json::array();
  } else {
    json["square"] = game::SquareName(move.square);
    // The flips come from the board before the move; afterwards the turned discs could not be told
    // from the rest.
    json["flips"] = SquareList(game::Flips(before.Own(), before.Other(), move.square));
  }
  if (move.opening) json["opening"] = true;
  if (!move.remark.empty()) json["remark"] = move.remark;
  if (move.score) json["score"] = *move.score;
  return json;
}

std::string JsonText(const Json& json) {
  // An indent of -1 gives a single line, which the event stream relies on for its one data line
  // per event.
  return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace host::web
