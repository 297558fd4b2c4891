// Writes request lines for plugin_replay: positions from random legal games
// (a fixed seed, so every run asks the same) and the special cases.
//   make_requests rvs|zug SEED COUNT
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/game_board.h"
#include "host/plugins/rvs_codec.h"
#include "host/plugins/zug_codec.h"
#include "tests/support/random_games.h"

namespace {

// The special cases come first and do not depend on the seed; the random positions follow.
void RvsRequests(unsigned seed, int count) {
  std::printf("info\n");
  const std::string empty_board(64, '-');
  // Rejected strings, a side without a move, one empty square, a full board.
  std::printf("rvs \n");
  // One square is dropped, leaving 63 and a string of 65 characters, one too few.
  std::printf("rvs *|%s\n", empty_board.substr(1).c_str());
  std::printf("rvs X|%s\n", empty_board.c_str());
  // Black on the first square, 62 empty ones and white on the last: 64 in all, a valid string in
  // which neither side can move.
  std::printf("rvs *|*%s0\n", empty_board.substr(2).c_str());
  // The only empty square is the last. Black has nothing to capture there, and in the next request
  // White has no disc to close a run.
  std::printf("rvs *|%s\n", (std::string(63, '*') + "-").c_str());
  std::printf("rvs 0|%s\n", (std::string(63, '*') + "-").c_str());
  std::printf("rvs *|%s\n", (std::string(32, '*') + std::string(32, '0')).c_str());
  // substr(2) removes the side and the separator, which the format supplies itself. The text after
  // the 64 squares checks that a tail is ignored.
  std::printf("rvs *|%sextra characters\n",
              host::ToPositionString(game::StartPosition()).substr(2).c_str());
  for (const game::Position& p : test_support::RandomPlayablePositions(seed, count)) {
    std::printf("rvs %s\n", host::ToPositionString(p).c_str());
  }
}

// Writes the side to move's code first, then the opponent's: with codes 1 and 2 and White to move
// the line has "2 1". The trailing -7 -9 are the starting values of the out-parameters, so a reply
// shows whether they were written.
void PrintZug(const game::Position& p, int black, int white) {
  unsigned char board[64];
  host::ToZugBoard(p, board, static_cast<uint8_t>(black), static_cast<uint8_t>(white));
  std::string hex;
  // Two hex digits and the terminating null; 64 squares give 128 digits.
  char byte[3];
  for (unsigned char b : board) {
    std::snprintf(byte, sizeof byte, "%02x", b);
    hex += byte;
  }
  const bool black_to_move = p.to_move == game::Colour::Black;
  std::printf("zug %s %d %d -7 -9\n", hex.c_str(), black_to_move ? black : white,
              black_to_move ? white : black);
}

void ZugRequests(unsigned seed, int count) {
  std::printf("info\n");
  const game::Position start = game::StartPosition();
  // One position under three pairs of codes: a plug-in must go by the codes it is passed, not by
  // fixed values for black and white.
  PrintZug(start, 1, 2);
  PrintZug(start, 2, 1);
  PrintZug(start, 3, 4);
  game::Position stuck;  // neither side can move
  stuck.black = game::SquareBit(0);
  stuck.white = game::SquareBit(63);
  PrintZug(stuck, 1, 2);
  for (const game::Position& p : test_support::RandomPlayablePositions(seed, count)) {
    PrintZug(p, 1, 2);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_requests rvs|zug SEED COUNT\n");
    return 2;
  }
  const std::string kind = argv[1];
  const unsigned seed = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10));
  const int count = std::atoi(argv[3]);
  if (kind == "rvs") {
    RvsRequests(seed, count);
  } else {
    ZugRequests(seed, count);
  }
  return 0;
}
