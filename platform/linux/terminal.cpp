#include "platform/linux/terminal.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {

int OpenTerminal(Terminal* terminal) {
  const char* device = std::getenv("REVERSI_TERMINAL");
  if (device && std::strcmp(device, "none") == 0) return 0;
  if (!device || !*device) device = "/dev/tty";
  const int fd = open(device, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return 0;
  terminal->input = fd;
  terminal->output = fd;
  return 1;
}

void CloseTerminal(Terminal* terminal) {
  if (terminal->input >= 0) close(terminal->input);
  if (terminal->output >= 0 && terminal->output != terminal->input) close(terminal->output);
  terminal->input = terminal->output = -1;
}

void WriteTerminal(const Terminal& terminal, const char* text) {
  size_t left = std::strlen(text);
  while (left > 0) {
    const ssize_t written = write(terminal.output, text, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    text += written;
    left -= static_cast<size_t>(written);
  }
}

namespace {

// A byte read past an Esc that belongs to the next line.
int pushed_back = -1;

// One byte; 0 at the end of input or on an error.
int ReadByte(int fd, char* c) {
  if (pushed_back >= 0) {
    *c = static_cast<char>(pushed_back);
    pushed_back = -1;
    return 1;
  }
  for (;;) {
    const ssize_t got = read(fd, c, 1);
    if (got < 0 && errno == EINTR) continue;
    return got == 1;
  }
}

// After an Esc: the line end typed with it ("esc" given as a line, or keys
// typed ahead) goes with it; anything else is kept for the next line.
void DropLineEndAfterEscape(int fd) {
  int waiting = 0;
  if (ioctl(fd, FIONREAD, &waiting) != 0 || waiting <= 0) return;
  char c;
  if (ReadByte(fd, &c) && c != '\n' && c != '\r') pushed_back = static_cast<unsigned char>(c);
}

int ReadLine(int fd, char* line, int size) {
  int length = 0;
  for (;;) {
    char c;
    if (!ReadByte(fd, &c)) {
      if (length == 0) return 0;
      break;
    }
    if (c == 0x1b) {
      // Esc ends the line at once and stands for it: what was typed before
      // it on the line is dropped, as Esc drops a half-edited field.
      line[0] = c;
      length = 1;
      DropLineEndAfterEscape(fd);
      break;
    }
    if (c == '\n') break;
    if (c == '\r') continue;
    if (length < size - 1) line[length++] = c;
  }
  line[length] = '\0';
  return 1;
}

}  // namespace

// Esc acts at once, as the key does on Windows: on a terminal it is made an
// extra line end (VEOL) while the line is read, so the terminal's own line
// editing (echo, Backspace, Ctrl-D) stays as it is.
int ReadTerminalLine(const Terminal& terminal, char* line, int size) {
  termios saved;
  const bool tty = isatty(terminal.input) && tcgetattr(terminal.input, &saved) == 0;
  if (tty) {
    termios esc_ends_lines = saved;
    esc_ends_lines.c_cc[VEOL] = 0x1b;
    tcsetattr(terminal.input, TCSANOW, &esc_ends_lines);
  }
  const int result = ReadLine(terminal.input, line, size);
  if (tty) tcsetattr(terminal.input, TCSANOW, &saved);
  return result;
}

}  // namespace platform
