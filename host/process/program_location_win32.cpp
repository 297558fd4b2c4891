// The running program on Windows.
#include <windows.h>

#include <filesystem>

#include "host/process/program_location.h"
#include "host/system/path_text.h"

namespace host {

std::string ProgramFolder() {
  // Long paths: the buffer grows until the name fits.
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return {};
    if (length < name.size()) {
      name.resize(length);
      return Utf8OfPath(std::filesystem::path(name).parent_path());
    }
    if (name.size() >= 32768) return {};
    name.resize(name.size() * 2);
  }
}

std::string ProgramFileName(const std::string& stem) { return stem + ".exe"; }

bool IsRunnableFile(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(PathFromUtf8(path), error);
}

}  // namespace host
