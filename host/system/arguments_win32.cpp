#include <windows.h>
//
#include <shellapi.h>

#include "host/system/arguments.h"
#include "host/system/wide_text.h"

namespace host {

std::vector<std::string> ProgramArguments(int, char**) {
  // The C run-time's argv is in the ANSI code page: "日本語" arrives as "???"
  // on an English system.  The wide command line has every character.
  std::vector<std::string> arguments;
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!words) return arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(Utf8FromWide(words[i]));
  LocalFree(words);
  return arguments;
}

std::optional<std::string> EnvironmentValue(const char* name) {
  const std::wstring wide_name = WideFromUtf8(name);
  std::wstring value(256, L'\0');
  for (;;) {
    SetLastError(0);
    const DWORD length =
        GetEnvironmentVariableW(wide_name.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (length == 0) {
      if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
      return std::string();
    }
    if (length < value.size()) {
      value.resize(length);
      return Utf8FromWide(value);
    }
    value.resize(length);  // the size it needs, its terminating zero included
  }
}

}  // namespace host
