// Finds a top-level window of another program by its caption and works it
// as a user would, for the tests that show plug-in windows under wine.
//   window_driver wait CAPTION SECONDS   waits for the window; prints its
//                                        caption and the texts of its static
//                                        controls ("caption <hex>", "text <hex>")
//   window_driver press CAPTION ID       clicks the window's button ID
// CAPTION is given as the hexadecimal bytes of its UTF-8 text, and the texts
// are printed as such, so no code page stands between the test and the window.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::wstring FromUtf8Hex(const char* hex) {
  std::string bytes;
  for (const char* p = hex; p[0] && p[1]; p += 2) {
    const char pair[3] = {p[0], p[1], 0};
    bytes += static_cast<char>(std::strtoul(pair, nullptr, 16));
  }
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring text(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(),
                      length);
  return text;
}

void PrintUtf8Hex(const char* label, const std::wstring& text) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), length,
                      nullptr, nullptr);
  std::printf("%s ", label);
  for (unsigned char c : bytes) std::printf("%02x", c);
  std::printf("\n");
}

std::wstring WindowText(HWND window) {
  wchar_t text[1024];
  const int length = GetWindowTextW(window, text, 1024);
  return std::wstring(text, static_cast<size_t>(length > 0 ? length : 0));
}

BOOL CALLBACK PrintStaticText(HWND child, LPARAM) {
  wchar_t kind[64];
  GetClassNameW(child, kind, 64);
  const std::wstring text = WindowText(child);
  if (lstrcmpiW(kind, L"Static") == 0 && !text.empty()) PrintUtf8Hex("text", text);
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: window_driver wait CAPTION SECONDS | press CAPTION ID\n");
    return 2;
  }
  const std::string command = argv[1];
  const std::wstring caption = FromUtf8Hex(argv[2]);
  if (command == "wait") {
    const int tenths = 10 * std::atoi(argv[3]);
    for (int i = 0; i < tenths; ++i) {
      HWND window = FindWindowW(nullptr, caption.c_str());
      if (window && IsWindowVisible(window)) {
        PrintUtf8Hex("caption", WindowText(window));
        EnumChildWindows(window, PrintStaticText, 0);
        return 0;
      }
      Sleep(100);
    }
    std::fprintf(stderr, "no window with that caption\n");
    return 1;
  }
  if (command == "press") {
    HWND window = FindWindowW(nullptr, caption.c_str());
    HWND button = window ? GetDlgItem(window, std::atoi(argv[3])) : nullptr;
    if (!button) {
      std::fprintf(stderr, "no window or button\n");
      return 1;
    }
    SendMessageW(button, BM_CLICK, 0, 0);
    return 0;
  }
  std::fprintf(stderr, "unknown command %s\n", command.c_str());
  return 2;
}
