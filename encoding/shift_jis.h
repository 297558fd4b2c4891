#pragma once
#include <string>

namespace encoding {

// Texts of the plug-ins are Shift-JIS; the host and the tests show them as UTF-8.

// Converts Shift-JIS (code page 932) bytes to UTF-8 with iconv.  A byte
// sequence that is not valid Shift-JIS comes back as "<invalid CP932>" so a
// comparison with the expected text fails visibly.
std::string Cp932ToUtf8(const std::string& cp932);

// Converts UTF-8 to Shift-JIS (code page 932).  A character that code page
// 932 cannot hold, or a byte that is not valid UTF-8, becomes '?', as the
// Windows conversion substitutes its default character.
std::string Utf8ToCp932(const std::string& utf8);

}  // namespace encoding
