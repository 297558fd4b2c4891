#include "encoding/shift_jis.h"

#include <iconv.h>

#include <vector>

namespace encoding {

std::string Cp932ToUtf8(const std::string& cp932) {
  iconv_t cd = iconv_open("UTF-8", "CP932");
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

}  // namespace encoding
