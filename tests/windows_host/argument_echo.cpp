// A stand-in engine program for the tests of the Win32 process layer:
//   argument_echo args WORDS...   each word on a line of its own (UTF-8), then exits 0
//   argument_echo exit N          exits with status N
//   argument_echo crash           an access violation
//   argument_echo stderr TEXT     TEXT on standard error, then exits with status 4
//   argument_echo spawn           starts "argument_echo sleep", prints its process
//                                 id, then waits for ever
//   argument_echo sleep           waits for ever, silent
//   argument_echo echo            echoes the lines of standard input
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

std::string Utf8(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size > 0 ? size - 1 : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
  return out;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring mode = argc > 1 ? argv[1] : L"";
  if (mode == L"args") {
    for (int i = 2; i < argc; ++i) std::printf("[%s]\n", Utf8(argv[i]).c_str());
    return 0;
  }
  if (mode == L"exit" && argc > 2) return _wtoi(argv[2]);
  if (mode == L"crash") {
    void* page = VirtualAlloc(nullptr, 4096, MEM_RESERVE | MEM_COMMIT, PAGE_NOACCESS);
    *static_cast<volatile int*>(page) = 1;
    return 1;
  }
  if (mode == L"stderr" && argc > 2) {
    std::fprintf(stderr, "first words\n%s\n", Utf8(argv[2]).c_str());
    return 4;
  }
  if (mode == L"spawn") {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring line = L"\"" + std::wstring(self) + L"\" sleep";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                        nullptr, &startup, &info)) {
      return 2;
    }
    std::printf("%lu\n", static_cast<unsigned long>(info.dwProcessId));
    std::fflush(stdout);
    Sleep(INFINITE);
  }
  if (mode == L"sleep") Sleep(INFINITE);
  if (mode == L"echo") {
    std::string line;
    while (std::getline(std::cin, line)) std::cout << line << std::endl;
    return 0;
  }
  return 9;
}
