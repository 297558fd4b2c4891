#include "tests/bramble/bramble_reference.h"

#include <algorithm>
#include <bit>

#include "bramble/bramble_evaluate.h"
#include "tests/bramble/bramble_test_boards.h"

namespace bramble_test {

namespace {

int Balance(const game::Position& p, game::Colour bramble) {
  const int black = game::CountDiscs(p.black);
  const int white = game::CountDiscs(p.white);
  return bramble == game::Colour::Black ? black - white : white - black;
}

int Minimax(const game::Position& p, game::Colour bramble, int plies, bool passed) {
  if (plies == 0) {
    const BrambleBoard board = BoardFromPosition(p, bramble);
    const CandidateList list = EmptySquares(board);
    return BrambleEvaluate(&board, &list);
  }
  uint64_t moves = game::LegalMoves(p);
  if (moves == 0) {
    if (passed) {
      const int balance = Balance(p, bramble);
      return balance > 0 ? 9999 : balance < 0 ? -9999 : 0;
    }
    game::Position next = p;
    game::Pass(next);
    return Minimax(next, bramble, plies - 1, true);
  }
  const bool maximise = p.to_move == bramble;
  int best = maximise ? -100000 : 100000;
  for (; moves; moves &= moves - 1) {
    game::Position next = p;
    game::Play(next, std::countr_zero(moves));
    const int v = Minimax(next, bramble, plies - 1, false);
    best = maximise ? std::max(best, v) : std::min(best, v);
  }
  return best;
}

}  // namespace

int PerfectBalance(const game::Position& p, game::Colour bramble) {
  uint64_t moves = game::LegalMoves(p);
  if (moves == 0) {
    game::Position next = p;
    game::Pass(next);
    if (game::LegalMoves(next) == 0) return Balance(p, bramble);
    return PerfectBalance(next, bramble);
  }
  const bool maximise = p.to_move == bramble;
  int best = maximise ? -65 : 65;
  for (; moves; moves &= moves - 1) {
    game::Position next = p;
    game::Play(next, std::countr_zero(moves));
    const int v = PerfectBalance(next, bramble);
    best = maximise ? std::max(best, v) : std::min(best, v);
  }
  return best;
}

int MidgameMinimax(const game::Position& p, game::Colour bramble, int plies) {
  return Minimax(p, bramble, plies, false);
}

}  // namespace bramble_test
