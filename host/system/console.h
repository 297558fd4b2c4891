#pragma once
// The process's standard streams and how the system reports on them.

namespace host {

// Called once at the start of the program.  POSIX: a file size limit
// (ulimit -f) reached by a record is a failed write, reported with the games
// played, instead of the end of the program (SIGXFSZ).  Windows: the console
// shows UTF-8, and standard output carries the bytes we write (no "\r"
// added), as the engine protocols and scripts reading it expect.
void PrepareStandardStreams();

// Whether `fd` (0, 1 or 2) is an interactive terminal or console.
bool IsTerminal(int fd);

// A write to a peer that is gone fails instead of ending the program
// (SIGPIPE on POSIX; Windows has no such signal).
void IgnoreBrokenPipes();

// Whether a plug-in's dialog can be shown to someone.  On Linux the dialogs
// are drawn on a terminal: /dev/tty, or the device REVERSI_TERMINAL names
// ("none": no terminal).  On Windows they are windows of the DLL's own.
bool DialogsCanBeShown();

}  // namespace host
