// The corner pass by table.  A corner's terms read the cells of its two
// edges, the open and attackable marks of the edge discs (which come from
// the edge alone: every other scanned line through an edge square starts or
// ends there) and a few cells of the line pass that other lines feed: at the
// empty corner both capture weights, after a counted stretch whether the
// square's Marks cell is 0, and beyond an open C-square run the other
// colour's capture weight.  Which of those squares is read, and the two
// results it chooses between, depend on the edge's contents only, so a
// table gives them for every content of an edge, seen from either of its
// corners.  The scan of an edge runs in one direction, so the marks of its
// two views differ: each view is built from the marks of the scan.
#include <array>
#include <utility>

#include "kite/kite_evaluation.h"
#include "kite/kite_line_shares.h"

namespace {

using kite::kLineWall;

// An edge seen from its corner: square 0 the corner, 7 the far corner, 8 the
// wall; marks holds each disc's open and attackable bits.
struct EdgeView {
  int cell[10];
  int marks[10];
};

constexpr int At(const EdgeView& v, int p) { return p > 7 ? kLineWall : v.cell[p]; }
constexpr bool Open(const EdgeView& v, int p) { return p <= 7 && (v.marks[p] & kite::kOpenBit); }
constexpr bool Attackable(const EdgeView& v, int p) {
  return p <= 7 && (v.marks[p] & kite::kAttackableBit);
}

// An edge term as the plain corner pass computes it, with `marked` standing
// for "the Marks cell of square `checked` is not 0".
struct EdgeTerm {
  int value;
  int checked;  // 0: no such square read
  int threat;   // the corner threat EdgeToMinusCorner sets
};

constexpr int CountRun(const EdgeView& v, int p, int colour, int* score) {
  do {
    *score += 4;
    ++p;
  } while (At(v, p) == colour);
  return p;
}

constexpr int TailCount(const EdgeView& v, int q, int score) {
  for (;;) {
    const int cell = At(v, q);
    if (cell == kLineWall) return score;
    if (cell != 0 && !Open(v, q)) return score;
    score += 2;
    ++q;
  }
}

constexpr EdgeTerm RunEndCheck(const EdgeView& v, int q, int colour, int score, bool marked) {
  const int q2 = q + 1;
  if (marked) {
    const int cell = At(v, q2);
    if (cell == kLineWall || cell == -colour) {
      score = 0;
    } else if (cell == colour &&
               (v.marks[q2] & (kite::kOpenBit | kite::kAttackableBit)) != kite::kOpenBit) {
      score = 0;
    }
  }
  return {TailCount(v, q2, score), q, 0};
}

constexpr EdgeTerm BehindPlusCorner(const EdgeView& v, bool) {
  int score = 0;
  int p = 1;
  while (At(v, p) == 1) ++p;
  if (At(v, p) == -1) {
    if (!Open(v, p)) return {0, 0, 0};
    p = CountRun(v, p, -1, &score) + 1;
  }
  return {TailCount(v, p, score), 0, 0};
}

constexpr EdgeTerm BehindMinusCorner(const EdgeView& v, bool marked) {
  int score = 0;
  int p = 1;
  while (At(v, p) == -1) ++p;
  if (At(v, p) != 1) return {TailCount(v, p, score), 0, 0};
  if (!Open(v, p)) return {0, 0, 0};
  ++p;
  while (p != 8 && At(v, p) == 0) {
    score += 4;
    ++p;
  }
  score += 4;
  if (p == 8) return {score, 0, 0};
  return RunEndCheck(v, p, 1, score, marked);
}

constexpr EdgeTerm ToPlusCorner(const EdgeView& v, bool marked) {
  int score = 0;
  int p = 1;
  if (At(v, p) == -1 && Attackable(v, p)) {
    p = CountRun(v, p, -1, &score);
    score -= 4;
  }
  if (At(v, p) == 1 && !Open(v, p)) p = CountRun(v, p, 1, &score);
  if (At(v, p) == -1) {
    if (!Open(v, p)) return {0, 0, 0};
    p = CountRun(v, p, -1, &score);
    return RunEndCheck(v, p, -1, score, marked);
  }
  return {TailCount(v, p, score), 0, 0};
}

constexpr EdgeTerm ToMinusCorner(const EdgeView& v, bool marked) {
  int score = 0;
  int p = 1;
  if (At(v, p) == 1 && Attackable(v, p)) {
    p = CountRun(v, p, 1, &score);
    score -= 4;
    return {score, 0, Open(v, p) ? 0 : 1};
  }
  if (At(v, p) == -1 && Open(v, p)) p = CountRun(v, p, -1, &score);
  if (At(v, p) == 1) {
    if (!Open(v, p)) return {0, 0, 0};
    p = CountRun(v, p, 1, &score);
    return RunEndCheck(v, p, 1, score, marked);
  }
  return {TailCount(v, p, score), 0, 0};
}

// The C-square's share with an empty X-square, positive for colour 1; here
// `marked` stands for "the other colour's capture weight at square
// `checked` is not 0".
constexpr EdgeTerm CSquareTerm(const EdgeView& v, bool marked) {
  const int colour = v.cell[1];
  if (colour == 0 || !Open(v, 1)) return {0, 0, 0};
  const int sign = colour == 1 ? -1 : 1;
  if (Attackable(v, 1)) return {10 * sign, 0, 0};
  int p = 2;
  while (At(v, p) == colour) ++p;
  return {(marked ? 10 : 4) * sign, p, 0};
}

// One view's entry: the edge term that applies to the corner's contents
// ("first": the edge behind an occupied corner, or towards colour 1's taking
// an empty one; "second": towards colour -1's), and the C-square's share.
// Each result is given for its checked square's cell being 0 ("kept") and
// not ("lost" or "set").
struct CornerView {
  int8_t first_kept;
  int8_t first_lost;
  int8_t second_kept;
  int8_t second_lost;
  int8_t square_kept;
  int8_t square_set;
  uint8_t checked;  // first's square | second's << 3 | threat << 6 | C-square reads Marks << 7
  uint8_t square_checked;
};

struct EdgeEntry {
  CornerView from_start;  // the corner where the scan starts
  CornerView from_end;
};

template <typename Term>
constexpr void Both(Term term, const EdgeView& v, int8_t* kept, int8_t* lost, int* checked) {
  const EdgeTerm off = term(v, false);
  const EdgeTerm on = term(v, true);
  *kept = static_cast<int8_t>(off.value);
  *lost = static_cast<int8_t>(on.value);
  *checked = on.checked;
}

constexpr CornerView ViewEntry(const EdgeView& v) {
  CornerView out{};
  int first = 0;
  int second = 0;
  int square = 0;
  if (v.cell[0] == 1) {
    Both(BehindPlusCorner, v, &out.first_kept, &out.first_lost, &first);
  } else if (v.cell[0] == -1) {
    Both(BehindMinusCorner, v, &out.first_kept, &out.first_lost, &first);
  } else {
    Both(ToPlusCorner, v, &out.first_kept, &out.first_lost, &first);
    Both(ToMinusCorner, v, &out.second_kept, &out.second_lost, &second);
    Both(CSquareTerm, v, &out.square_kept, &out.square_set, &square);
  }
  const int threat = v.cell[0] == 0 ? ToMinusCorner(v, false).threat : 0;
  out.checked = static_cast<uint8_t>(first | second << 3 | threat << 6 | (v.cell[1] == -1) << 7);
  out.square_checked = static_cast<uint8_t>(square);
  return out;
}

// The table is built in chunks of 243 contents (those of equal digits on
// squares 5 to 7), each its own constant so that no compiler's limit on the
// work of one constant evaluation is reached, then joined.
constexpr int kChunk = 243;

template <int kIndex>
constexpr std::array<EdgeEntry, kChunk> EdgeChunk() {
  std::array<EdgeEntry, kChunk> chunk{};
  for (int low = 0; low < kChunk; ++low) {
    int cells[8] = {};
    int rest = kIndex * kChunk + low;
    for (int i = 0; i < 8; ++i) {
      const int digit = rest % 3;
      rest /= 3;
      cells[i] = digit == 0 ? 0 : digit == 1 ? 1 : -1;
    }
    const uint64_t shares = kite::ScanShares(cells, 8);
    EdgeView start{};
    EdgeView end{};
    for (int i = 0; i < 8; ++i) {
      start.cell[i] = cells[i];
      start.marks[i] = static_cast<int>((shares >> (8 * i)) & 3);
      end.cell[i] = cells[7 - i];
      end.marks[i] = static_cast<int>((shares >> (8 * (7 - i))) & 3);
    }
    chunk[low] = {ViewEntry(start), ViewEntry(end)};
  }
  return chunk;
}

template <int kIndex>
constexpr std::array<EdgeEntry, kChunk> kEdgeChunk = EdgeChunk<kIndex>();

template <int... kIndices>
constexpr std::array<EdgeEntry, 6561> JoinChunks(std::integer_sequence<int, kIndices...>) {
  std::array<EdgeEntry, 6561> table{};
  const std::array<EdgeEntry, kChunk>* chunks[] = {&kEdgeChunk<kIndices>...};
  for (int c = 0; c < 6561 / kChunk; ++c) {
    for (int i = 0; i < kChunk; ++i) table[c * kChunk + i] = (*chunks[c])[i];
  }
  return table;
}

constexpr std::array<EdgeEntry, 6561> kEdgeEntries =
    JoinChunks(std::make_integer_sequence<int, 6561 / kChunk>{});

// The entry of the edge whose discs are `plus_bits` and `minus_bits` (bit i:
// square i of the scan).
inline const EdgeEntry& Entry(unsigned plus_bits, unsigned minus_bits) {
  return kEdgeEntries[kite::LineCode(plus_bits, minus_bits)];
}

inline int Checked(int8_t kept, int8_t lost, int bit) { return MarksByBit[bit] != 0 ? lost : kept; }

inline int8_t CellAt(uint64_t plus, uint64_t minus, int bit) {
  return static_cast<int8_t>(((plus >> bit) & 1) - ((minus >> bit) & 1));
}

// The C-square's share: colour 1's C-square reads colour -1's capture weight.
inline int CSquareShare(int corner, const CornerView& view, int step) {
  const int8_t* reach = view.checked >> 7 ? MarksByBit : MinusReachByBit;
  return reach[corner + view.square_checked * step] != 0 ? view.square_set : view.square_kept;
}

// A corner at bit `corner` with its edges' views `a` and `b`, leading away
// from it by `a_step` and `b_step` bits.
[[gnu::always_inline]] inline void ScoreCornerByTable(uint64_t plus, uint64_t minus, int corner,
                                                      const CornerView& a, int a_step,
                                                      const CornerView& b, int b_step) {
  const int8_t owner = CellAt(plus, minus, corner);
  const int a_first = Checked(a.first_kept, a.first_lost, corner + (a.checked & 7) * a_step);
  const int b_first = Checked(b.first_kept, b.first_lost, corner + (b.checked & 7) * b_step);
  if (owner != 0) {
    CornerScore += owner * (a_first + b_first + 10);
    return;
  }
  if (MarksByBit[corner] != 0) {
    CornerScore += a_first + b_first + 14;
    return;
  }
  const int8_t x_cell = CellAt(plus, minus, corner + a_step + b_step);
  if (MinusReachByBit[corner] != 0) {
    CornerThreat = (x_cell == 1) | ((a.checked | b.checked) >> 6 & 1);
    if (CornerThreat == 1) {
      CornerScore -= Checked(a.second_kept, a.second_lost, corner + (a.checked >> 3 & 7) * a_step) +
                     Checked(b.second_kept, b.second_lost, corner + (b.checked >> 3 & 7) * b_step) +
                     14;
      return;
    }
  }
  if (x_cell == -1) {
    CornerScore += 10;
  } else if (x_cell == 1) {
    CornerScore -= 10;
  } else {
    CornerScore += CSquareShare(corner, a, a_step) + CSquareShare(corner, b, b_step);
  }
}

// The bits of column `column`, row r in bit r.
inline unsigned ColumnBits(uint64_t discs, int column) {
  return static_cast<unsigned>(
      (((discs >> column) & 0x0101010101010101ULL) * 0x0102040810204080ULL) >> 56);
}

}  // namespace

void ScoreCornersByTable(uint64_t plus, uint64_t minus) {
  CornerScore = 0;
  const EdgeEntry& top = Entry(plus & 0xff, minus & 0xff);
  const EdgeEntry& bottom = Entry(plus >> 56, minus >> 56);
  const EdgeEntry& left = Entry(ColumnBits(plus, 0), ColumnBits(minus, 0));
  const EdgeEntry& right = Entry(ColumnBits(plus, 7), ColumnBits(minus, 7));
  // In the plain pass's order: A1, A8, H1, H8.
  ScoreCornerByTable(plus, minus, 0, top.from_start, 1, left.from_start, 8);
  ScoreCornerByTable(plus, minus, 56, bottom.from_start, 1, left.from_end, -8);
  ScoreCornerByTable(plus, minus, 7, top.from_end, -1, right.from_start, 8);
  ScoreCornerByTable(plus, minus, 63, bottom.from_end, -1, right.from_end, -8);
}
