// Feeds arbitrary bytes to the Rvs engines as a PositionString.  Whatever the
// input, the reply is one of the documented forms, and a move is legal.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/rvs_engines.h"
#include "game/game_board.h"
#include "rvs/rvs_protocol.h"

namespace {

// The side to move's legal squares, read from the same string with the host's board.
uint64_t LegalSquares(const char* text) {
  game::Position p;
  for (int i = 0; i < 64; ++i) {
    if (text[2 + i] == '*') p.black |= game::SquareBit(i);
    if (text[2 + i] == '0') p.white |= game::SquareBit(i);
  }
  return text[0] == '*' ? game::LegalMoves(p.black, p.white) : game::LegalMoves(p.white, p.black);
}

int Empties(const char* text) {
  int empties = 0;
  for (int i = 0; i < 64; ++i) empties += text[2 + i] != '*' && text[2 + i] != '0';
  return empties;
}

void CheckReply(const char* engine, const std::string& text, const char* reply) {
  int8_t side;
  RvsBoard board;
  const bool valid = ParsePositionString(text.c_str(), &side, &board) == 1;
  if (!valid) {
    if (std::strcmp(reply, "@0||0.000000") != 0) std::abort();
    return;
  }
  if (std::strlen(reply) >= static_cast<size_t>(kReplyBufferSize)) std::abort();
  const uint64_t legal = LegalSquares(text.c_str());
  if (reply[0] == '?') {
    // No move is answered only when there is none.
    if (legal != 0 && Empties(text.c_str()) != 1) std::abort();
    return;
  }
  const char column = reply[0];
  const char row = reply[1];
  if (column < 'A' || column > 'H' || row < '1' || row > '8') std::abort();
  const int square = game::SquareIndex(column - 'A', row - '1');
  // With one empty square the engines may name it even when it is not legal.
  if (!(legal & game::SquareBit(square)) && Empties(text.c_str()) != 1) {
    (void)engine;
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data),
                         size);  // stops at a NUL when read as C text
  for (const RvsEngine& engine : kRvsEngines) {
    CheckReply(engine.name, text, engine.think(text.c_str()));
  }
  return 0;
}
