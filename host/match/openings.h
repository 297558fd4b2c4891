#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "host/notation/position_text.h"

namespace host {

// Short lines of the perpendicular and diagonal openings (the parallel
// opening, which gives black a clear edge, is left out).  A match plays each
// twice with the colours swapped, so what is left of an edge cancels out.
const std::vector<std::string>& BuiltInOpenings();

// The built-in openings as lines from the starting position.
std::vector<Line> BuiltInLines();

// Most openings a file may hold; a longer file is refused rather than read
// into memory without end.
constexpr std::size_t kMaxOpenings = 100000;

// A file of transcripts, one a line; blank lines and lines starting with "#"
// are skipped, so a transcript file written by a match reads back as an
// opening.  nullopt and a one-line error naming the line when a line is bad
// or longer than kMaxLineLength (a binary or endless file stops there).
std::optional<std::vector<Line>> LoadOpenings(const std::string& path, std::string* error);

}  // namespace host
