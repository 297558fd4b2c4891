#include "rvs_protocol.h"

#include <charconv>
#include <cstdio>
#include <cstring>

namespace {
char reply_buffer[kReplyBufferSize];
}

int ParsePositionString(const char* text, int8_t* side, RvsBoard* board) {
  if (text == nullptr) return 0;
  // Only the first 66 characters matter; never read past the terminator.
  if (strnlen(text, kPositionStringLength) < static_cast<size_t>(kPositionStringLength)) return 0;
  if (text[1] != '|') return 0;
  int8_t colour;
  if (text[0] == '*') {
    colour = 1;
  } else if (text[0] == '0') {
    colour = -1;
  } else {
    return 0;
  }

  *side = colour;
  ResetBoard(board);
  for (int i = 0; i < 64; ++i) {
    // i = 10 is row 2, column 3, so character 12 lands in cell 9*2 + 3 = 21.
    const int index = 9 * (i / 8 + 1) + (i % 8 + 1);
    const char c = text[2 + i];
    if (c == '*') {
      board->cells[index] = 1;
    } else if (c == '0') {
      board->cells[index] = -1;
    }
  }
  return 1;
}

const char* FormatMoveReply(int column, int row, const char* remark, float score) {
  if (score > 9999.0f) {
    score = 9999.0f;
  } else if (score < -9999.0f) {
    score = -9999.0f;
  }
  int length = std::snprintf(reply_buffer, sizeof reply_buffer, "%c%d|%s|", column + 64, row,
                             remark ? remark : "");
  if (length < 0) length = 0;
  if (length > kReplyBufferSize - 1) length = kReplyBufferSize - 1;
    // Fixed notation with six decimals and "." whatever the host's locale is.
#if defined(__EMSCRIPTEN__)
  // emscripten's libc++ has no floating-point to_chars; its C library has one
  // locale only, whose "%.6f" writes the same digits.  As below, the score is
  // written whole or not at all.
  char digits[32];
  const int written = std::snprintf(digits, sizeof digits, "%.6f", static_cast<double>(score));
  const bool fits = written > 0 && length + written <= kReplyBufferSize - 1;
  if (fits) std::memcpy(reply_buffer + length, digits, static_cast<size_t>(written));
  reply_buffer[length + (fits ? written : 0)] = '\0';
#else
  char* end = reply_buffer + kReplyBufferSize - 1;
  auto result = std::to_chars(reply_buffer + length, end, static_cast<double>(score),
                              std::chars_format::fixed, 6);
  *(result.ec == std::errc() ? result.ptr : reply_buffer + length) = '\0';
#endif
  return reply_buffer;
}

const char* FormatRejectedReply() { return FormatMoveReply(0, 0, "", 0.0f); }
