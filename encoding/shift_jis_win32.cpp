// Code page 932 through the system's own conversions: on Windows these are
// the very tables the plug-ins' texts were written for.
#include <windows.h>

#include "encoding/shift_jis.h"

namespace encoding {

namespace {

std::wstring ToWide(const std::string& text, UINT code_page, DWORD flags, bool* valid) {
  *valid = true;
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(code_page, flags, text.data(), size, nullptr, 0);
  if (length <= 0) {
    *valid = false;
    return {};
  }
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(code_page, flags, text.data(), size, wide.data(), length);
  return wide;
}

std::string FromWide(const std::wstring& wide, UINT code_page) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  // Code page 932 has a default character ('?'); UTF-8 takes every one.
  const char* replacement = code_page == CP_UTF8 ? nullptr : "?";
  const int length =
      WideCharToMultiByte(code_page, 0, wide.data(), size, nullptr, 0, replacement, nullptr);
  std::string text(static_cast<size_t>(length > 0 ? length : 0), '\0');
  WideCharToMultiByte(code_page, 0, wide.data(), size, text.data(), length, replacement, nullptr);
  return text;
}

}  // namespace

std::string Cp932ToUtf8(const std::string& cp932) {
  bool valid = true;
  const std::wstring wide = ToWide(cp932, 932, MB_ERR_INVALID_CHARS, &valid);
  if (!valid) return "<invalid CP932>";
  return FromWide(wide, CP_UTF8);
}

std::string Utf8ToCp932(const std::string& utf8) {
  // Bytes that are not UTF-8 become U+FFFD, which code page 932 lacks: '?'.
  bool valid = true;
  return FromWide(ToWide(utf8, CP_UTF8, 0, &valid), 932);
}

}  // namespace encoding
