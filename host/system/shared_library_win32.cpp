#include <windows.h>

#include <filesystem>

#include "host/system/path_text.h"
#include "host/system/pe_machine.h"
#include "host/system/shared_library.h"
#include "host/system/system_error.h"

namespace host {

namespace {

// Why a file is no DLL this program can load, in our words: the system's
// own ("%1 is not a valid Win32 application") name no file and tell little.
std::string NotLoadable(const std::string& path, DWORD code) {
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(PathFromUtf8(path), error);
  if (!error && size == 0) return "not a DLL: the file is empty";
  const std::optional<uint16_t> machine = PeMachine(path);
  if (!machine) {
    return !error && size < 64 ? "not a DLL: the file is too short"
                               : "not a DLL: the file is not a Windows program file";
  }
  if (*machine != OwnPeMachine()) {
    return "a " + DescribePeMachine(*machine) + " DLL, which a " +
           DescribePeMachine(OwnPeMachine()) + " program cannot load";
  }
  return SystemErrorText(code);
}

}  // namespace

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
    *error = path + ": " +
             (code == ERROR_BAD_EXE_FORMAT || code == ERROR_FILE_INVALID ? NotLoadable(path, code)
                                                                         : SystemErrorText(code));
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
