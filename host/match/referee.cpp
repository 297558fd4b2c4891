/*
 * Plays one game on a board of its own and judges the answers. The opening is replayed first; then
 * the side to move is asked, or passed for, until the game is over or forfeited. Opening moves,
 * passes and answers all go through one step, which keeps the board, the move list, the record and
 * the observer in agreement.
 */
#include "host/match/referee.h"

namespace host {

std::optional<Forfeit> JudgeAnswer(const MoveAnswer& answer, const game::Position& p,
                                   MoveRecord* move) {
  // The range is tested first, so SquareBit never gets a square outside 0 to 63.
  const bool legal = answer.ok() && answer.square >= 0 && answer.square < 64 &&
                     (game::LegalMoves(p) & game::SquareBit(answer.square));
  if (!legal) {
    Forfeit forfeit;
    forfeit.loser = p.to_move;
    forfeit.failure = answer.ok() ? Failure::kIllegal : answer.failure;
    forfeit.reason = answer.ok() ? "played an illegal move" : answer.reason;
    return forfeit;
  }
  move->square = answer.square;
  move->remark = answer.remark;
  move->score = answer.score;
  move->seconds = answer.seconds;
  return std::nullopt;
}

GameRecord PlayGame(Player& black, Player& white, const Line& opening, GameObserver* observer) {
  GameRecord record;
  record.date = std::time(nullptr);
  record.start = opening.start;
  GameSoFar so_far{opening.start, {}, opening.start};
  // A reference into so_far, so each move made here also advances the position the players are
  // given.
  game::Position& p = so_far.current;
  auto add = [&](MoveRecord move) {
    if (move.square == kPass) {
      game::Pass(p);
    } else {
      game::Play(p, move.square);
    }
    so_far.moves.push_back(move.square);
    record.moves.push_back(move);
    if (observer) observer->AfterMove(record.moves.back(), p);
  };

  for (int square : opening.moves) {
    MoveRecord move;
    move.colour = p.to_move;
    move.square = square;
    move.opening = true;
    add(move);
  }

  while (!game::GameOver(p)) {
    MoveRecord move;
    move.colour = p.to_move;
    // The move goes on with its square unset, so a fresh MoveRecord must hold kPass.
    if (!game::LegalMoves(p)) {
      add(move);  // a pass
      continue;
    }
    if (observer) observer->BeforeMove(p);
    Player& player = p.to_move == game::Colour::Black ? black : white;
    const MoveAnswer answer = player.Move(so_far);
    if (std::optional<Forfeit> forfeit = JudgeAnswer(answer, p, &move)) {
      // The refused answer is not added; the final position is the one it was given in.
      record.forfeit = forfeit;
      if (observer) observer->OnForfeit(*forfeit);
      break;
    }
    add(move);
  }
  record.final = p;
  black.GameOver(so_far);
  // One object may play both sides and is then told only once.
  if (&white != &black) white.GameOver(so_far);
  return record;
}

}  // namespace host
