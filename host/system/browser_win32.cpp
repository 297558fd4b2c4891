#include <windows.h>
//
#include <shellapi.h>

#include "host/system/browser.h"
#include "host/system/system_error.h"
#include "host/system/wide_text.h"

namespace host {

bool OpenInBrowser(const std::string& url, std::string* error) {
  const std::wstring wide = WideFromUtf8(url);
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, 1 /* SW_SHOWNORMAL */));
  // Values above 32 are success; below, an error code of the old kind.
  if (result > 32) return true;
  if (error) *error = "cannot open a browser: " + SystemErrorText(static_cast<uint32_t>(result));
  return false;
}

}  // namespace host
