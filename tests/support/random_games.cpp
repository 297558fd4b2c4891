/*
 * Plays random legal games from the start position and keeps the positions callers ask for.
 * RandomStep advances a game by one move or pass, and the two list builders start new games until
 * enough positions meet their condition. One seed gives the same list again.
 */
#include "tests/support/random_games.h"

namespace test_support {

namespace {

// Plays one random move, or passes; false when the game is over.
bool RandomStep(std::mt19937& rng, game::Position& p) {
  const uint64_t moves = game::LegalMoves(p);
  if (!moves) {
    if (game::GameOver(p)) return false;
    game::Pass(p);
    return true;
  }
  const std::vector<int> squares = game::Squares(moves);
  game::Play(p, squares[rng() % squares.size()]);
  return true;
}

int Empties(const game::Position& p) { return 64 - game::CountDiscs(p.black | p.white); }

}  // namespace

game::Position RandomGamePosition(std::mt19937& rng, int plies) {
  game::Position p = game::StartPosition();
  for (int i = 0; i < plies && RandomStep(rng, p); ++i) {
  }
  return p;
}

std::vector<game::Position> RandomPlayablePositions(uint32_t seed, int count) {
  std::mt19937 rng(seed);
  std::vector<game::Position> positions;
  while (static_cast<int>(positions.size()) < count) {
    // 0 to 63 plies, passes counted.
    game::Position p = RandomGamePosition(rng, static_cast<int>(rng() % 64));
    if (game::LegalMoves(p)) positions.push_back(p);
  }
  return positions;
}

std::vector<game::Position> RandomPositionsWithEmpties(uint32_t seed, int count, int empties) {
  std::mt19937 rng(seed);
  std::vector<game::Position> positions;
  while (static_cast<int>(positions.size()) < count) {
    game::Position p = game::StartPosition();
    // Needs empties of at most 60, since the start has four discs: with 61 no game would match and
    // the outer loop would not end.
    while (Empties(p) > empties && RandomStep(rng, p)) {
    }
    if (Empties(p) == empties) positions.push_back(p);
  }
  return positions;
}

}  // namespace test_support
