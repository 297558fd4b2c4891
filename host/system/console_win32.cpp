// The standard streams on Windows.  Text is UTF-8 inside the host.  A file or
// a pipe gets those bytes as they are; a console window gets UTF-16 through
// WriteConsoleW, and typing comes from ReadConsoleW, so that the console
// shows and reads every character whatever its code pages, which are left as
// the user had them.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <iostream>
#include <streambuf>
#include <string>

#include "host/system/console.h"
#include "host/system/console_text.h"
#include "host/system/wide_text.h"

namespace host {

namespace {

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

// Output to a console: bytes gathered, then written as UTF-16 up to the last
// whole character (the rest waits for the next write).
class ConsoleOutput : public std::streambuf {
 public:
  explicit ConsoleOutput(HANDLE console) : console_(console) {
    setp(buffer_, buffer_ + sizeof buffer_);
  }

 protected:
  int_type overflow(int_type c) override {
    if (!Flush()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }

  int sync() override { return Flush() ? 0 : -1; }

 private:
  bool Flush() {
    pending_.append(pbase(), pptr());
    setp(buffer_, buffer_ + sizeof buffer_);
    const size_t whole = WholeUtf8Prefix(pending_);
    const std::wstring wide = WideFromUtf8(std::string_view(pending_).substr(0, whole));
    pending_.erase(0, whole);
    for (size_t done = 0; done < wide.size();) {
      DWORD written = 0;
      const DWORD count = static_cast<DWORD>(std::min<size_t>(wide.size() - done, 8192));
      if (!WriteConsoleW(console_, wide.data() + done, count, &written, nullptr) || written == 0) {
        return false;
      }
      done += written;
    }
    return true;
  }

  HANDLE console_;
  char buffer_[4096];
  std::string pending_;  // the start of a character cut by a full buffer
};

// Input from a console, as UTF-8 with "\n" line ends; Ctrl-Z at the start of
// a line is the end of input, as for every console program.
class ConsoleInput : public std::streambuf {
 public:
  explicit ConsoleInput(HANDLE console) : console_(console) {}

 protected:
  int_type underflow() override {
    while (gptr() == egptr()) {
      wchar_t wide[1024];
      DWORD got = 0;
      if (!ReadConsoleW(console_, wide, 1024, &got, nullptr) || got == 0) {
        return traits_type::eof();
      }
      std::wstring text = high_surrogate_ + std::wstring(wide, got);
      high_surrogate_.clear();
      // A character beyond 16 bits may come in two reads.
      if (!text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF) {
        high_surrogate_ = text.back();
        text.pop_back();
      }
      if (at_line_start_ && !text.empty() && text[0] == 0x1A) return traits_type::eof();
      line_ = ConsoleLineEnds(Utf8FromWide(text));
      if (!line_.empty()) at_line_start_ = line_.back() == '\n';
      setg(line_.data(), line_.data(), line_.data() + line_.size());
    }
    return traits_type::to_int_type(*gptr());
  }

 private:
  HANDLE console_;
  std::string line_;
  std::wstring high_surrogate_;
  bool at_line_start_ = true;
};

}  // namespace

void PrepareStandardStreams() {
  // Text mode would write "\r\n" for every "\n".  Standard input stays in
  // text mode: a "\r\n" from a Windows peer reads as "\n".
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  // Left for the end of the program, when the streams are flushed last.
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  if (IsConsole(output)) std::cout.rdbuf(new ConsoleOutput(output));
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  if (IsConsole(error)) {
    std::cerr.rdbuf(new ConsoleOutput(error));
    std::clog.rdbuf(std::cerr.rdbuf());
  }
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (IsConsole(input)) std::cin.rdbuf(new ConsoleInput(input));
}

bool IsTerminal(int fd) {
  // _isatty says yes for every character device, the NUL device too; only a
  // console has a console mode.
  return IsConsole(reinterpret_cast<HANDLE>(_get_osfhandle(fd)));
}

void IgnoreBrokenPipes() {}

bool DialogsCanBeShown() { return true; }

}  // namespace host
