#pragma once
// Windows only: the host's text is UTF-8 inside; the system's wide functions
// take and give UTF-16.
#include <string>
#include <string_view>

namespace host {

std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

}  // namespace host
