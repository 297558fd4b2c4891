/*
 * Puts Windows codes into words by two separate ways: error codes go through the system's own
 * message texts, exit codes through a table here and then a test of their top bits. A code without
 * words still comes out as its number.
 */
#include <windows.h>

#include <cstdio>

#include "host/system/system_error.h"
#include "host/system/wide_text.h"

namespace host {

namespace {

std::string Hex(uint32_t code) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(code));
  return text;
}

// The NTSTATUS codes a crashed program ends with, in words.
const char* CrashName(uint32_t code) {
  switch (code) {
    case 0xC0000005:
      return "access violation";
    case 0xC000001D:
      return "illegal instruction";
    case 0xC0000025:
      return "noncontinuable exception";
    case 0xC000008C:
      return "array bounds exceeded";
    case 0xC000008E:
      return "floating-point division by zero";
    case 0xC0000094:
      return "integer division by zero";
    case 0xC0000095:
      return "integer overflow";
    case 0xC0000096:
      return "privileged instruction";
    case 0xC00000FD:
      return "stack overflow";
    case 0xC0000135:
      return "a DLL it needs was not found";
    case 0xC0000139:
      return "an entry point it needs was not found";
    case 0xC0000142:
      return "its DLL initialisation failed";
    case 0xC000013A:
      return "ended by Ctrl-C";
    case 0xC0000417:
      return "invalid C run-time parameter";
    case 0x80000003:
      return "breakpoint";
    default:
      // Null sends DescribeExitCode on to its test of the top bits.
      return nullptr;
  }
}

}  // namespace

std::string SystemErrorText(uint32_t code) {
  wchar_t* text = nullptr;
  // With ALLOCATE_BUFFER the system allocates the message and stores its address in `text`, hence
  // the cast of `&text` and the LocalFree below. IGNORE_INSERTS leaves marks such as %1 as they
  // are, since no arguments are passed for them.
  const DWORD flags =
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  DWORD length = FormatMessageW(flags, nullptr, code, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                                reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  // No English text for this code: language 0 lets the system choose one it has.
  if (length == 0) {
    length = FormatMessageW(flags, nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  }
  std::string words;
  if (length > 0 && text) {
    words = Utf8FromWide(std::wstring_view(text, length));
    // System messages usually end in a line break, which would come between the words and the
    // number.
    while (!words.empty() &&
           (words.back() == '\n' || words.back() == '\r' || words.back() == ' ')) {
      words.pop_back();
    }
  }
  if (text) LocalFree(text);
  const std::string number = "error " + std::to_string(code);
  return words.empty() ? number : words + " (" + number + ")";
}

std::string DescribeExitCode(uint32_t code) {
  // abort() in a worker, or a fast fail.
  if (code == 0xC0000409) return "aborted with 0xC0000409 (abort or fast fail)";
  // The table is asked before the bit test because 0x80000003 has only one of the two top bits,
  // and would otherwise read "exited with status 2147483651".
  if (const char* crash = CrashName(code)) return "crashed with " + Hex(code) + " (" + crash + ")";
  // Other codes with the error bit of an NTSTATUS: a crash of a kind not named here.
  if ((code & 0xC0000000u) == 0xC0000000u) return "crashed with " + Hex(code);
  return "exited with status " + std::to_string(code);
}

}  // namespace host
