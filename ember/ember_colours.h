#pragma once
#include <cstdint>

// The colour codes of the current zug_think call (low bytes of its
// arguments).  The search and the evaluation always score from the own
// colour's side.
extern uint8_t EmberOwnColour;
extern uint8_t EmberOpponentColour;

// The colour that moves after `colour` in the search.
inline uint8_t OtherColour(uint8_t colour) {
  return colour == EmberOwnColour ? EmberOpponentColour : EmberOwnColour;
}
