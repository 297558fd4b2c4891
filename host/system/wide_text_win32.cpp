/*
 * Converts between UTF-8 and UTF-16 with two system calls each way: the first, given no output
 * buffer, measures the result, and the second fills a string of that size.
 */
#include <windows.h>

#include "host/system/wide_text.h"

namespace host {

std::wstring WideFromUtf8(std::string_view text) {
  // The system call fails on a length of zero, so empty text is answered here.
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
  // A failed measurement gives 0 and so an empty result. The explicit input length keeps a
  // terminating NUL out of the count.
  std::wstring wide(static_cast<size_t>(size > 0 ? size : 0), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), length, wide.data(), size);
  return wide;
}

std::string Utf8FromWide(std::wstring_view text) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size > 0 ? size : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), length, out.data(), size, nullptr, nullptr);
  return out;
}

}  // namespace host
