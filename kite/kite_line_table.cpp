// The line pass from bitboards.  What ScanLine leaves on a line depends only
// on the line's contents, so a table gives, for every content of a line of 3
// to 8 squares, one byte per square packing that line's share:
//   bit 0 MARK_OPEN, bit 1 MARK_ATTACKABLE, bits 2-3 how many times the
//   square's frontier count grows (0 to 2), bit 4 colour 1's reach, bit 5
//   colour -1's reach.
// Each direction's bytes are gathered into an 8x8 byte matrix laid out so that
// each scanned line is one word (columns: column-major; diagonals: sheared so
// that each diagonal is a column), transposed to rows, and the four
// directions' shares are summed per square with byte-wise arithmetic.  No
// cell exceeds 51, so the bytes never carry into each other.
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "kite/kite_bitboard.h"
#include "kite/kite_evaluation.h"
#include "kite/kite_line_shares.h"

namespace {

using kite::ScanShares;

constexpr int Power3(int n) { return n == 0 ? 1 : 3 * Power3(n - 1); }

// Shares of every line content of `kLength` squares, by the content's base-3
// number (digit i: 0 empty, 1 colour 1, 2 colour -1 on square i).
template <int kLength>
constexpr std::array<uint64_t, Power3(kLength)> LineShares() {
  std::array<uint64_t, Power3(kLength)> table{};
  for (int code = 0; code < Power3(kLength); ++code) {
    int cells[8] = {};
    int rest = code;
    for (int i = 0; i < kLength; ++i) {
      const int digit = rest % 3;
      rest /= 3;
      cells[i] = digit == 0 ? 0 : digit == 1 ? 1 : -1;
    }
    table[code] = ScanShares(cells, kLength);
  }
  return table;
}

constexpr auto kShares3 = LineShares<3>();
constexpr auto kShares4 = LineShares<4>();
constexpr auto kShares5 = LineShares<5>();
constexpr auto kShares6 = LineShares<6>();
constexpr auto kShares7 = LineShares<7>();
constexpr auto kShares8 = LineShares<8>();
constexpr const uint64_t* kSharesByLength[9] = {nullptr,         nullptr,         nullptr,
                                                kShares3.data(), kShares4.data(), kShares5.data(),
                                                kShares6.data(), kShares7.data(), kShares8.data()};

constexpr std::array<uint8_t, 256> kReversed = [] {
  std::array<uint8_t, 256> table{};
  for (int bits = 0; bits < 256; ++bits) {
    int reversed = 0;
    for (int i = 0; i < 8; ++i) reversed |= ((bits >> i) & 1) << (7 - i);
    table[bits] = static_cast<uint8_t>(reversed);
  }
  return table;
}();

inline uint64_t Shares(int length, unsigned plus_bits, unsigned minus_bits) {
  return kSharesByLength[length][kite::LineCode(plus_bits, minus_bits)];
}

// Bit (row, column) to bit (column, row).
inline uint64_t FlipDiagonal(uint64_t b) {
  uint64_t t = 0x0f0f0f0f00000000ULL & (b ^ (b << 28));
  b ^= t ^ (t >> 28);
  t = 0x3333000033330000ULL & (b ^ (b << 14));
  b ^= t ^ (t >> 14);
  t = 0x5500550055005500ULL & (b ^ (b << 7));
  b ^= t ^ (t >> 7);
  return b;
}

// Byte j of word i becomes byte i of word j.
#if defined(__SSE2__)
// By byte, word and double-word interleaves, three steps of four.
void TransposeBytes(uint64_t (&m)[8]) {
  const auto row = [&](int i) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&m[i])); };
  const __m128i pairs01 = _mm_unpacklo_epi8(row(0), row(1));
  const __m128i pairs23 = _mm_unpacklo_epi8(row(2), row(3));
  const __m128i pairs45 = _mm_unpacklo_epi8(row(4), row(5));
  const __m128i pairs67 = _mm_unpacklo_epi8(row(6), row(7));
  const __m128i low03 = _mm_unpacklo_epi16(pairs01, pairs23);  // bytes 0-3 of words 0-3
  const __m128i high03 = _mm_unpackhi_epi16(pairs01, pairs23);
  const __m128i low47 = _mm_unpacklo_epi16(pairs45, pairs67);
  const __m128i high47 = _mm_unpackhi_epi16(pairs45, pairs67);
  const __m128i out[4] = {_mm_unpacklo_epi32(low03, low47), _mm_unpackhi_epi32(low03, low47),
                          _mm_unpacklo_epi32(high03, high47), _mm_unpackhi_epi32(high03, high47)};
  for (int j = 0; j < 4; ++j) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(&m[2 * j]), out[j]);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(&m[2 * j + 1]), _mm_unpackhi_epi64(out[j], out[j]));
  }
}
#else
// By halves, quarters and eighths of the words.
void TransposeBytes(uint64_t (&m)[8]) {
  for (int i = 0; i < 4; ++i) {
    const uint64_t a = m[i];
    const uint64_t b = m[i + 4];
    m[i] = (a & 0x00000000ffffffffULL) | (b << 32);
    m[i + 4] = (a >> 32) | (b & 0xffffffff00000000ULL);
  }
  for (int i : {0, 1, 4, 5}) {
    const uint64_t a = m[i];
    const uint64_t b = m[i + 2];
    m[i] = (a & 0x0000ffff0000ffffULL) | ((b & 0x0000ffff0000ffffULL) << 16);
    m[i + 2] = ((a >> 16) & 0x0000ffff0000ffffULL) | (b & 0xffff0000ffff0000ULL);
  }
  for (int i : {0, 2, 4, 6}) {
    const uint64_t a = m[i];
    const uint64_t b = m[i + 1];
    m[i] = (a & 0x00ff00ff00ff00ffULL) | ((b & 0x00ff00ff00ff00ffULL) << 8);
    m[i + 1] = ((a >> 8) & 0x00ff00ff00ff00ffULL) | (b & 0xff00ff00ff00ff00ULL);
  }
}
#endif

inline uint64_t RotateLeft(uint64_t word, int bits) {
  return bits == 0 ? word : (word << bits) | (word >> (64 - bits));
}

// The discs on the diagonal that runs down and right from bit `start`
// (bits start, start + 9, ...), one bit per column, in one byte.
constexpr uint64_t DownRightMask(int row, int column) {
  uint64_t mask = 0;
  for (; row < 8 && column < 8; ++row, ++column) mask |= uint64_t{1} << (8 * row + column);
  return mask;
}
constexpr uint64_t DownLeftMask(int row, int column) {
  uint64_t mask = 0;
  for (; row < 8 && column >= 0; ++row, --column) mask |= uint64_t{1} << (8 * row + column);
  return mask;
}
// The scanned diagonals' squares: down and right from F1 .. A1 (by column)
// and from A2 .. A6 (by row); down and left from C1 .. H1 (by column) and
// from H2 .. H6 (by row).
template <bool kRight, bool kFromTop>
constexpr std::array<uint64_t, 8> DiagonalMasks() {
  std::array<uint64_t, 8> masks{};
  for (int i = 0; i < 8; ++i) {
    const int row = kFromTop ? 0 : i;
    const int column = kFromTop ? i : (kRight ? 0 : 7);
    masks[i] = kRight ? DownRightMask(row, column) : DownLeftMask(row, column);
  }
  return masks;
}
constexpr auto kDownRightFromTop = DiagonalMasks<true, true>();
constexpr auto kDownRightFromLeft = DiagonalMasks<true, false>();
constexpr auto kDownLeftFromTop = DiagonalMasks<false, true>();
constexpr auto kDownLeftFromRight = DiagonalMasks<false, false>();

inline unsigned ColumnsOf(uint64_t discs, uint64_t mask) {
  return static_cast<unsigned>(((discs & mask) * 0x0101010101010101ULL) >> 56);
}

// The four directions' shares of each square summed into its Marks and
// MinusReach cells: the mark bits of any direction, the frontier count (8 per
// growth along a row or column, 4 along a diagonal) and the capture weights
// (1 along a row or column, 2 along a diagonal).  Word r of each array is
// row r, byte c column c: every target is little-endian.
#if defined(__SSE2__)
// Two rows at a time in one register.
void SumShares(const uint64_t (&rows)[8], const uint64_t (&columns)[8], const uint64_t (&right)[8],
               const uint64_t (&left)[8]) {
  const auto load = [](const uint64_t* words) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(words));
  };
  const __m128i low_bits = _mm_set1_epi8(1);
  const __m128i mark_bits = _mm_set1_epi8(3);
  const __m128i frontier_bits = _mm_set1_epi8(12);
  for (int r = 0; r < 8; r += 2) {
    const __m128i row = load(rows + r);
    const __m128i column = load(columns + r);
    const __m128i down_right = load(right + r);
    const __m128i down_left = load(left + r);
    const __m128i any =
        _mm_or_si128(_mm_or_si128(row, column), _mm_or_si128(down_right, down_left));
    const __m128i straight_frontier =
        _mm_add_epi8(_mm_and_si128(row, frontier_bits), _mm_and_si128(column, frontier_bits));
    const __m128i diagonal_frontier = _mm_add_epi8(_mm_and_si128(down_right, frontier_bits),
                                                   _mm_and_si128(down_left, frontier_bits));
    const auto weights = [&](int bit) {
      const auto reach = [&](__m128i shares) {
        return _mm_and_si128(_mm_srli_epi64(shares, bit), low_bits);
      };
      const __m128i diagonal = _mm_add_epi8(reach(down_right), reach(down_left));
      return _mm_add_epi8(_mm_add_epi8(reach(row), reach(column)),
                          _mm_add_epi8(diagonal, diagonal));
    };
    const __m128i marks = _mm_add_epi8(
        _mm_add_epi8(_mm_and_si128(any, mark_bits), weights(4)),
        _mm_add_epi8(_mm_add_epi8(straight_frontier, straight_frontier), diagonal_frontier));
    const __m128i minus_reach = weights(5);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(MarksByBit + 8 * r), marks);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(MinusReachByBit + 8 * r), minus_reach);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(Marks + 9 * r + 10), marks);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(MinusReach + 9 * r + 10), minus_reach);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(Marks + 9 * r + 19),
                     _mm_unpackhi_epi64(marks, marks));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(MinusReach + 9 * r + 19),
                     _mm_unpackhi_epi64(minus_reach, minus_reach));
  }
}
#else
constexpr uint64_t kLowBits = 0x0101010101010101ULL;

// A row at a time in one word.
void SumShares(const uint64_t (&rows)[8], const uint64_t (&columns)[8], const uint64_t (&right)[8],
               const uint64_t (&left)[8]) {
  for (int r = 0; r < 8; ++r) {
    const uint64_t row = rows[r];
    const uint64_t column = columns[r];
    const uint64_t any = row | column | right[r] | left[r];
    const uint64_t marks =
        (any & kLowBits) + ((any >> 1) & kLowBits) * 2 +
        (((row >> 2) & 3 * kLowBits) + ((column >> 2) & 3 * kLowBits)) * 8 +
        (((right[r] >> 2) & 3 * kLowBits) + ((left[r] >> 2) & 3 * kLowBits)) * 4 +
        ((row >> 4) & kLowBits) + ((column >> 4) & kLowBits) +
        (((right[r] >> 4) & kLowBits) + ((left[r] >> 4) & kLowBits)) * 2;
    const uint64_t minus_reach = ((row >> 5) & kLowBits) + ((column >> 5) & kLowBits) +
                                 (((right[r] >> 5) & kLowBits) + ((left[r] >> 5) & kLowBits)) * 2;
    std::memcpy(Marks + 9 * r + 10, &marks, 8);
    std::memcpy(MinusReach + 9 * r + 10, &minus_reach, 8);
    std::memcpy(MarksByBit + 8 * r, &marks, 8);
    std::memcpy(MinusReachByBit + 8 * r, &minus_reach, 8);
  }
}
#endif

}  // namespace

void MarkLinesByTable(uint64_t plus, uint64_t minus) {
  uint64_t rows[8];
  uint64_t columns[8];
  uint64_t down_right[8] = {};  // word k: square (r, r + k mod 8) in byte r
  uint64_t down_left[8] = {};   // word k: square (r, k - r mod 8) in byte r

  for (int r = 0; r < 8; ++r) {
    rows[r] = Shares(8, (plus >> (8 * r)) & 0xff, (minus >> (8 * r)) & 0xff);
  }
  const uint64_t plus_flipped = FlipDiagonal(plus);
  const uint64_t minus_flipped = FlipDiagonal(minus);
  for (int c = 0; c < 8; ++c) {
    columns[c] = Shares(8, (plus_flipped >> (8 * c)) & 0xff, (minus_flipped >> (8 * c)) & 0xff);
  }
  // Diagonals from the top edge (F1 .. A1) and from the left edge (A2 .. A6).
  for (int c = 0; c <= 5; ++c) {
    const uint64_t mask = kDownRightFromTop[c];
    down_right[c] = Shares(8 - c, ColumnsOf(plus, mask) >> c, ColumnsOf(minus, mask) >> c);
  }
  for (int r = 1; r <= 5; ++r) {
    const uint64_t mask = kDownRightFromLeft[r];
    down_right[8 - r] |= Shares(8 - r, ColumnsOf(plus, mask), ColumnsOf(minus, mask)) << (8 * r);
  }
  // Diagonals from the top edge (C1 .. H1) and from the right edge (H2 .. H6).
  for (int c = 2; c <= 7; ++c) {
    const uint64_t mask = kDownLeftFromTop[c];
    down_left[c] = Shares(c + 1, kReversed[ColumnsOf(plus, mask)] >> (7 - c),
                          kReversed[ColumnsOf(minus, mask)] >> (7 - c));
  }
  for (int r = 1; r <= 5; ++r) {
    const uint64_t mask = kDownLeftFromRight[r];
    down_left[r - 1] |=
        Shares(8 - r, kReversed[ColumnsOf(plus, mask)], kReversed[ColumnsOf(minus, mask)])
        << (8 * r);
  }
  TransposeBytes(columns);
  TransposeBytes(down_right);
  TransposeBytes(down_left);

  uint64_t right[8];
  uint64_t left[8];
  for (int r = 0; r < 8; ++r) {
    right[r] = RotateLeft(down_right[r], 8 * r);
    left[r] = RotateLeft(down_left[r], (64 - 8 * r) & 63);
  }
  SumShares(rows, columns, right, left);
  // The wall cells between the rows, as the plain pass leaves them unread.
  for (int wall = 18; wall <= 72; wall += 9) {
    Marks[wall] = 0;
    MinusReach[wall] = 0;
  }
}

int EvaluateDiscs(uint64_t plus, uint64_t minus) {
  BeginEvaluation(nullptr);  // no pass here reads a board
  MarkLinesByTable(plus, minus);
  ScoreCornersByTable(plus, minus);
  ScoreSquaresByBit(plus, minus);
  return FinalScore();
}
