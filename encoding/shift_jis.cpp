#include "encoding/shift_jis.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace encoding {

namespace {

// glibc's name of code page 932.  emscripten's C library knows only
// Shift_JIS, which differs in a few symbols; what crosses there (Bramble's
// dialog fields in the browser) is the same in both.
#if defined(__EMSCRIPTEN__)
constexpr const char* kCp932 = "SHIFT_JIS";
#else
constexpr const char* kCp932 = "CP932";
#endif

}  // namespace

std::string Cp932ToUtf8(const std::string& cp932) {
  iconv_t cd = iconv_open("UTF-8", kCp932);
  if (cd == reinterpret_cast<iconv_t>(-1)) return "<iconv: no CP932>";
  std::vector<char> out(cp932.size() * 4 + 4);
  char* in_ptr = const_cast<char*>(cp932.data());
  size_t in_left = cp932.size();
  char* out_ptr = out.data();
  size_t out_left = out.size();
  const size_t rc = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
  iconv_close(cd);
  if (rc == static_cast<size_t>(-1) || in_left != 0) return "<invalid CP932>";
  return std::string(out.data(), out.size() - out_left);
}

namespace {

// Length of the UTF-8 sequence that starts with `lead`, 1 for a stray byte.
size_t Utf8SequenceLength(unsigned char lead) {
  if (lead >= 0xf0) return 4;
  if (lead >= 0xe0) return 3;
  if (lead >= 0xc0) return 2;
  return 1;
}

}  // namespace

std::string Utf8ToCp932(const std::string& utf8) {
  iconv_t cd = iconv_open(kCp932, "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(utf8.size(), '?');
  std::string result;
  char* in_ptr = const_cast<char*>(utf8.data());
  size_t in_left = utf8.size();
  char buffer[256];
  while (in_left > 0) {
    char* out_ptr = buffer;
    size_t out_left = sizeof buffer;
    const size_t rc = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
    result.append(buffer, sizeof buffer - out_left);
    if (rc != static_cast<size_t>(-1) || errno == E2BIG) continue;
    // Invalid, incomplete or unconvertible: one '?' for the whole character.
    size_t skip = Utf8SequenceLength(static_cast<unsigned char>(*in_ptr));
    if (errno == EILSEQ && skip > 1) {
      // A stray continuation or a broken sequence counts one byte at a time.
      for (size_t i = 1; i < skip; ++i) {
        if (i >= in_left || (static_cast<unsigned char>(in_ptr[i]) & 0xc0) != 0x80) {
          skip = 1;
          break;
        }
      }
    }
    if (skip > in_left) skip = in_left;
    result += '?';
    in_ptr += skip;
    in_left -= skip;
  }
  iconv_close(cd);
  return result;
}

}  // namespace encoding
