#pragma once
// Bramble's own board: 10 x 10 integer cells, the engine's discs +1, the
// opponent's -1, empty squares and the surrounding frame 0.  Square (x, y),
// x = column 1..8 (a..h), y = row 1..8, is cell x + 10 * y; it is square
// (x - 1, y - 1) of the host's ZugBoard.  The frame holds 0 like an empty
// square, so every walk over a run of discs stops there without bounds tests.
#include <cstdint>

constexpr int kBrambleCells = 100;
constexpr int kCandidateCapacity = 60;

struct BrambleBoard {
  int32_t cells[kBrambleCells];
};

struct CandidateSquare {
  int32_t x;
  int32_t y;
};

// The empty squares of a position, which are the candidate moves of a node.
// A child's list is its parent's with the played entry replaced by the last
// one, so the order changes as a search descends; walk it from entry 0 up.
struct CandidateList {
  int32_t count;
  CandidateSquare entries[kCandidateCapacity];
};

constexpr int BrambleIndex(int x, int y) { return x + 10 * y; }

// The eight directions, in the order every walk tries them.
struct BrambleDirection {
  int dx;
  int dy;
};
constexpr BrambleDirection kBrambleDirections[8] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                                    {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
// The same directions as steps between cell indices.
constexpr int kBrambleSteps[8] = {-11, -10, -9, -1, 1, 9, 10, 11};

// The own colour code of the current zug_think call (the low byte of the
// host's own_colour); ConvertZugBoard compares the ZugBoard's bytes with it.
extern uint8_t BrambleOwnCode;

// Fills `target` from a 64-byte ZugBoard: a byte equal to BrambleOwnCode is
// +1, any other non-zero byte -1, zero is empty.
void ConvertZugBoard(BrambleBoard* target, const uint8_t* zug_board);

// Lists the empty squares column by column (a1, a2, ..., h8).  Returns 1, or
// 0 when there are more than 60 of them: the list then holds the first 60.
int ListEmptySquares(const BrambleBoard* board, CandidateList* list);

// Whether a disc of `colour` on (x, y) would flank at least one line.  The
// square's own content is not looked at.
int CanFlip(const BrambleBoard* board, int x, int y, int colour);

// Plays a disc of `colour` on (x, y) of a copy of `source` into `target` and
// returns 1; returns 0 and leaves `target` alone when nothing would flip.
// The square's own content is not tested.
int PlayAndFlip(const BrambleBoard* source, BrambleBoard* target, int x, int y, int colour);

// The discs a move turns, by cell index.  Runs are written down while they
// are walked, before it is known whether they close; all runs from one
// square hold at most 28 cells (7 along each of the four lines through it).
struct FlippedDiscs {
  int count;
  int cells[28];
};

// The searches play on the node's own board and take the move back after
// the child's search, instead of copying the board for every child.
// PlayInPlace plays as PlayAndFlip does, on `board` itself, and records the
// discs it turned; it returns their number (0: no move, the board is left
// alone).  TakeBack turns them back and empties the square played.
int PlayInPlace(BrambleBoard* board, int x, int y, int colour, FlippedDiscs* turned);
void TakeBack(BrambleBoard* board, int x, int y, int colour, const FlippedDiscs* turned);

// The number of discs a disc of `colour` on (x, y) would turn, without
// playing it.
int CountFlips(const BrambleBoard* board, int x, int y, int colour);

// Bramble's discs minus the opponent's.
int DiscBalance(const BrambleBoard* board);

// Turns `list` into the list of the child reached by playing its entry n:
// the last entry takes the place of entry n and the count drops by one.
// Returns the played square for LeaveChildList, which turns it back.  The
// child works on the same storage and leaves it as it found it, so no copy
// is needed and every child sees the node's list in the same order.
inline CandidateSquare EnterChildList(CandidateList* list, int n) {
  const CandidateSquare played = list->entries[n];
  --list->count;
  list->entries[n] = list->entries[list->count];
  return played;
}

inline void LeaveChildList(CandidateList* list, int n, CandidateSquare played) {
  list->entries[n] = played;
  ++list->count;
}
