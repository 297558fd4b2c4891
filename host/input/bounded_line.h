#pragma once
// Reading text input a line at a time with a bound on memory: whatever a
// user or a peer sends (an endless line, a binary file, /dev/zero), the host
// holds at most one line of `max_length` characters.
#include <cstddef>
#include <istream>
#include <string>

namespace host {

// Longest line the host accepts from files, terminals and protocol peers.
constexpr std::size_t kMaxLineLength = 64 * 1024;

enum class LineRead {
  kLine,     // `*line` holds the next line, without its "\n" or "\r\n"
  kTooLong,  // the line has more than `max_length` characters; see below
  kEnd,      // end of input (or a read error) before any character of a line
};

// Reads the next line of `in` into `*line`.  A last line without "\n" still
// counts as a line.  On kTooLong the first `max_length` characters have been
// read and dropped and the rest of the line is still in the stream: a reader
// of files stops there (the line may never end), a reader of a conversation
// calls SkipRestOfLine and goes on.
LineRead ReadBoundedLine(std::istream& in, std::string* line,
                         std::size_t max_length = kMaxLineLength);

// Reads up to and including the next "\n" (or to the end of input) and keeps
// nothing of it.
void SkipRestOfLine(std::istream& in);

}  // namespace host
