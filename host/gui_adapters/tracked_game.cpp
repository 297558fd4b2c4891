/*
 * Keeps a game as a start position, its moves and the current position, which must agree at all
 * times. Play tries a move on a copy and commits it whole, Undo shortens the list and replays it
 * from the start, and LoadGgf builds a second game through Play before taking it over.
 */
#include "host/gui_adapters/tracked_game.h"

#include <cctype>

#include "host/input/text.h"
#include "host/notation/ggf.h"
#include "host/notation/position_text.h"

namespace host {

void TrackedGame::Reset(const game::Position& start) {
  game_.start = start;
  game_.moves.clear();
  game_.current = start;
}

bool TrackedGame::MustPass() const { return game::LegalMoves(game_.current) == 0 && !Over(); }

bool TrackedGame::Play(game::Colour colour, int square) {
  game::Position next = game_.current;
  const bool implied_pass = colour != next.to_move;
  // Example: White must pass and Black plays f5. The pass is made on the copy first, then f5; if
  // f5 is illegal, neither is recorded.
  if (implied_pass) {
    if (!MustPass()) return false;
    game::Pass(next);
  }
  if (square == kPass) {
    if (game::LegalMoves(next) != 0 || game::GameOver(next)) return false;
    game::Pass(next);
  } else if (!game::Play(next, square)) {
    return false;
  }
  if (implied_pass) game_.moves.push_back(kPass);
  game_.moves.push_back(square);
  game_.current = next;
  return true;
}

bool TrackedGame::Undo() {
  // Example: for the moves f5, pass, d6, pass, the last pass is dropped, then d6, then the pass
  // before it, which leaves f5. A list with nothing but passes has no chosen move to take back.
  size_t keep = game_.moves.size();
  while (keep > 0 && game_.moves[keep - 1] == kPass) --keep;
  if (keep == 0) return false;
  --keep;  // the last move that was chosen
  while (keep > 0 && game_.moves[keep - 1] == kPass) --keep;
  game_.moves.resize(keep);
  game_.current = game_.start;
  for (int square : game_.moves) {
    if (square == kPass) {
      game::Pass(game_.current);
    } else {
      game::Play(game_.current, square);
    }
  }
  return true;
}

bool TrackedGame::LoadGgf(const std::string& text, std::string* error) {
  const std::optional<GgfGame> record = ParseGgf(text, error);
  if (!record) return false;
  // Replayed apart from this game, so an illegal move halfway through loses nothing.
  TrackedGame replay;
  replay.Reset(record->start);
  for (size_t i = 0; i < record->moves.size(); ++i) {
    if (!replay.Play(record->movers[i], record->moves[i])) {
      const int square = record->moves[i];
      if (error) {
        *error = "move " + std::to_string(i + 1) + " (" + ColourName(record->movers[i]) + " " +
                 (square == kPass ? std::string("PA") : game::SquareName(square)) +
                 ") is not legal";
      }
      return false;
    }
  }
  *this = replay;
  return true;
}

std::optional<int> ParseMoveToken(const std::string& text) {
  if (IsPassToken(text)) return kPass;
  const int square = game::ParseSquare(Lower(text));
  if (square < 0) return std::nullopt;
  return square;
}

}  // namespace host
