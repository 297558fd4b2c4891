#pragma once
#include <cstdint>

// A square as the zug interface answers it; (-1, -1) is no move.
struct EmberMove {
  int32_t x;
  int32_t y;
};

// Scores of finished games from the own colour's side.
constexpr int kEmberWinBase = 9935;  // + own discs
constexpr int kEmberDraw = -9936;
constexpr int kEmberLossBase = 9999;  // own discs - this

// A search's score before its first move is taken: beyond every score.
constexpr int kEmberUnreachedScore = 10000;

// The score of a finished game with these disc counts.
inline int EmberFinalScore(int own, int opp) {
  if (own > opp) return kEmberWinBase + own;
  if (own == opp) return kEmberDraw;
  return own - kEmberLossBase;
}

// Set when a successor node could not be allocated: every search call then
// frees its list and returns at once, with the best move it had taken so far.
extern int EmberSearchFailed;

// Plain minimax to `depth` further plies for `colour` to move, scored from
// the own colour's side; a pass does not use up depth.  Among equal values
// the move with the smallest cell index wins.  Returns the chosen move, or
// (-1, -1) when `colour` has none; the score through `score`.
EmberMove MinimaxSearch(const uint8_t* board, uint8_t colour, int depth, int* score);
