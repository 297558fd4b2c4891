#pragma once
// The terminal that stands in for the Windows user interface on Linux.
//
// Message boxes and dialogs talk to the controlling terminal (/dev/tty).  The
// environment variable REVERSI_TERMINAL changes that: "none" means there is
// no terminal (every box or dialog ends at once as if dismissed), any other
// value names the terminal device to use (tests pass a pseudo-terminal).

namespace platform {

struct Terminal {
  int input = -1;
  int output = -1;
};

// Opens the terminal.  Returns 1 on success, 0 when there is none.
int OpenTerminal(Terminal* terminal);
void CloseTerminal(Terminal* terminal);

// Writes UTF-8 text as it is.
void WriteTerminal(const Terminal& terminal, const char* text);

// Reads one line (without its end) into `line` of `size` bytes.  Returns 1, or
// 0 at end of input or on an error.
int ReadTerminalLine(const Terminal& terminal, char* line, int size);

}  // namespace platform
