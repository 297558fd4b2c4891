/*
 * Turns plug-in text into printable UTF-8, converting before filtering so that the control test
 * looks at characters and not at the second bytes of Shift-JIS pairs.
 */
#include "host/plugins/plugin_text.h"

#include "encoding/shift_jis.h"

namespace host {

std::string PluginText(const std::string& cp932) {
  const std::string utf8 = encoding::Cp932ToUtf8(cp932);
  static const std::string kReplacement = "\xEF\xBF\xBD";  // U+FFFD
  std::string safe;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    // Tabs and line breaks are replaced too, which keeps the result on one line.
    if (byte < 0x20 || byte == 0x7F) {
      safe += kReplacement;
    } else if (byte == 0xC2 && i + 1 < utf8.size() &&
               static_cast<unsigned char>(utf8[i + 1]) < 0xA0) {
      safe += kReplacement;  // U+0080..U+009F, the C1 controls
      // Skips the second byte of the pair, so one control character gives one U+FFFD.
      ++i;
    } else {
      safe += utf8[i];
    }
  }
  return safe;
}

}  // namespace host
