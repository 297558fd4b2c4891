#include "platform/linux/terminal.h"

#include <fcntl.h>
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

int ReadTerminalLine(const Terminal& terminal, char* line, int size) {
  int length = 0;
  for (;;) {
    char c;
    const ssize_t got = read(terminal.input, &c, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      if (length == 0) return 0;
      break;
    }
    if (c == '\n') break;
    if (c == '\r') continue;
    if (length < size - 1) line[length++] = c;
  }
  line[length] = '\0';
  return 1;
}

}  // namespace platform
