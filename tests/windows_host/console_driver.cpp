// Runs a program in a console of its own (a pseudo console) and prints what
// the console drew, so that a test reads what a user would see in a console
// window:
//   console_driver.exe [--input TEXT] COMMAND-LINE
// prints "code pages: IN OUT" (the console's, before), what the console drew
// while COMMAND-LINE ran (TEXT typed to it, "\n" as Enter), and "code pages:
// IN OUT" after.  Exit status: that of COMMAND-LINE; 3 when there is no
// console to be had.
//
// The program's standard handles are the console's own (CONIN$, CONOUT$),
// opened by this driver once it is attached to the pseudo console through a
// placeholder process: wine hands a child its parent's standard handles
// otherwise, whatever its console.
// Pseudo consoles came with Windows 10 1809.
#define NTDDI_VERSION 0x0A000006
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <thread>

namespace {

std::string Utf8(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<size_t>(size > 0 ? size : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                      nullptr, nullptr);
  return bytes;
}

bool Start(std::wstring command_line, HPCON console, HANDLE in, HANDLE out,
           PROCESS_INFORMATION* info) {
  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  std::string attributes;
  if (console) {
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    attributes.resize(size);
    startup.lpAttributeList = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributes.data());
    InitializeProcThreadAttributeList(startup.lpAttributeList, 1, 0, &size);
    UpdateProcThreadAttribute(startup.lpAttributeList, 0, PROC_THREAD_ATTRIBUTE_PSEUDOCONSOLE,
                              console, sizeof console, nullptr, nullptr);
  } else {
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = in;
    startup.StartupInfo.hStdOutput = out;
    startup.StartupInfo.hStdError = out;
  }
  const BOOL started = CreateProcessW(
      nullptr, command_line.data(), nullptr, nullptr, console ? FALSE : TRUE,
      console ? EXTENDED_STARTUPINFO_PRESENT : 0, nullptr, nullptr, &startup.StartupInfo, info);
  if (console) DeleteProcThreadAttributeList(startup.lpAttributeList);
  return started;
}

std::string CodePages() {
  char line[64];
  std::snprintf(line, sizeof line, "code pages: %u %u\n", GetConsoleCP(), GetConsoleOutputCP());
  return line;
}

int Fail(const char* what) {
  std::fprintf(stderr, "console_driver: %s (error %lu)\n", what, GetLastError());
  return 3;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc == 2 && std::wcscmp(argv[1], L"--wait") == 0) {
    Sleep(INFINITE);  // the placeholder that holds the console for us
    return 0;
  }
  int first = 1;
  std::wstring input;
  if (argc > 3 && std::wcscmp(argv[1], L"--input") == 0) {
    for (const wchar_t* c = argv[2]; *c; ++c) input += *c == L'\n' ? L'\r' : *c;
    first = 3;
  }
  if (first >= argc) {
    std::fprintf(stderr, "usage: console_driver.exe [--input TEXT] COMMAND-LINE\n");
    return 2;
  }
  // The command line as given, after our own words.
  const wchar_t* rest = GetCommandLineW();
  for (int skip = 0; skip < first; ++skip) {
    while (*rest == L' ' || *rest == L'\t') ++rest;
    bool quoted = false;
    for (; *rest && (quoted || (*rest != L' ' && *rest != L'\t')); ++rest) {
      if (*rest == L'"') quoted = !quoted;
    }
  }
  while (*rest == L' ' || *rest == L'\t') ++rest;
  const std::wstring command = rest;
  const HANDLE our_output = GetStdHandle(STD_OUTPUT_HANDLE);

  HANDLE input_read, input_write, output_read, output_write;
  CreatePipe(&input_read, &input_write, nullptr, 0);
  CreatePipe(&output_read, &output_write, nullptr, 0);
  HPCON console = nullptr;
  if (FAILED(CreatePseudoConsole({120, 40}, input_read, output_write, 0, &console))) {
    return Fail("no pseudo console");
  }
  CloseHandle(input_read);
  CloseHandle(output_write);
  // What the console draws, read while the program runs (the console waits
  // for a reader).
  std::string drawn;
  std::thread reader([&] {
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(output_read, chunk, sizeof chunk, &got, nullptr) && got > 0) {
      drawn.append(chunk, got);
    }
  });
  PROCESS_INFORMATION placeholder{};
  const std::wstring wait = std::wstring(L"\"") + argv[0] + L"\" --wait";
  int code = 3;
  std::string before, after;
  if (!Start(wait, console, nullptr, nullptr, &placeholder)) {
    code = Fail("cannot start the placeholder");
  } else {
    Sleep(500);
    FreeConsole();
    if (!AttachConsole(placeholder.dwProcessId)) {
      code = Fail("cannot attach to the pseudo console");
    } else {
      SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
      const HANDLE in =
          CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      &inherit, OPEN_EXISTING, 0, nullptr);
      const HANDLE out =
          CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      &inherit, OPEN_EXISTING, 0, nullptr);
      before = CodePages();
      PROCESS_INFORMATION program{};
      if (in == INVALID_HANDLE_VALUE || out == INVALID_HANDLE_VALUE) {
        code = Fail("cannot open the console's handles");
      } else if (!Start(command, nullptr, in, out, &program)) {
        code = Fail("cannot run the program");
      } else {
        if (!input.empty()) {
          // Typed once the program waits for it.
          Sleep(2000);
          const std::string bytes = Utf8(input);
          DWORD written = 0;
          WriteFile(input_write, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        }
        WaitForSingleObject(program.hProcess, INFINITE);
        DWORD status = 0;
        GetExitCodeProcess(program.hProcess, &status);
        code = static_cast<int>(status);
        CloseHandle(program.hThread);
        CloseHandle(program.hProcess);
      }
      after = CodePages();
      Sleep(500);  // the console's last drawing
    }
    TerminateProcess(placeholder.hProcess, 0);
    CloseHandle(placeholder.hThread);
    CloseHandle(placeholder.hProcess);
  }
  FreeConsole();
  ClosePseudoConsole(console);
  CloseHandle(input_write);
  reader.join();
  CloseHandle(output_read);
  const std::string report = before + drawn + "\n" + after;
  DWORD written = 0;
  WriteFile(our_output, report.data(), static_cast<DWORD>(report.size()), &written, nullptr);
  return code;
}
