#include <windows.h>

#include <filesystem>

#include "host/system/path_text.h"
#include "host/system/shared_library.h"
#include "host/system/system_error.h"

namespace host {

bool SharedLibrary::Open(const std::string& path, std::string* error) {
  // No "cannot find a DLL" message box on a missing dependency: the reason
  // comes back as an error.
  const UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  // The DLL's own folder is searched for what it imports, as its host would.
  const std::wstring wide = std::filesystem::absolute(PathFromUtf8(path)).wstring();
  HMODULE module = LoadLibraryExW(wide.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  const DWORD code = GetLastError();
  SetErrorMode(previous);
  if (!module) {
    *error = path + ": " + SystemErrorText(code);
    return false;
  }
  handle_ = module;
  return true;
}

void* SharedLibrary::Find(const char* name) const {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}

void SharedLibrary::Close() {
  if (handle_) FreeLibrary(static_cast<HMODULE>(handle_));
  handle_ = nullptr;
}

}  // namespace host
