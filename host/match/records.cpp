/*
 * Writes a match's games to disk and guards the folder they go to. RecordFolderClaim::Claim
 * creates a marker file, then looks for older records, and the claim's destructor removes the
 * marker. WriteGameFiles stores a game as a .ggf and a .txt through WriteNewFile; it does not
 * check the claim itself, so the caller must hold one. The marker's text, in the form MatchName
 * and Claim give it, is parsed again by ReadMarker and IsStale to tell a dead match from a live
 * one, so both sides must change together.
 */
#include "host/match/records.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "host/input/printable.h"
#include "host/input/read_number.h"
#include "host/notation/ggf.h"
#include "host/notation/position_text.h"
#include "host/system/new_file.h"
#include "host/system/path_text.h"
#include "host/system/this_process.h"

namespace host {

bool IsGameRecordName(const std::string& name) {
  size_t digits = 0;
  while (digits < name.size() && std::isdigit(static_cast<unsigned char>(name[digits]))) ++digits;
  // "007-Kite-Otter.ggf" and "1000-Kite-Otter.txt" pass, "07-Kite-Otter.ggf" does not. The
  // extension test below is case-sensitive.
  if (digits < 3 || digits >= name.size() || name[digits] != '-') return false;
  const std::string extension = Utf8OfPath(PathFromUtf8(name).extension());
  return extension == ".ggf" || extension == ".txt";
}

namespace {

// A folder's marker: the match that holds it, then "host NAME".
struct Marker {
  std::string match;
  std::string host;
};

Marker ReadMarker(const std::string& path) {
  std::ifstream in(PathFromUtf8(path));
  Marker marker;
  std::getline(in, marker.match);
  std::string host;
  // Without a "host " line the host stays empty, which IsStale takes as not stale.
  if (std::getline(in, host) && host.rfind("host ", 0) == 0) marker.host = host.substr(5);
  marker.match = Printable(marker.match, 200);
  return marker;
}

// The marker of a match that ended without removing it (killed, or its
// machine went down): its process, on this machine, is gone.
bool IsStale(const Marker& marker) {
  // The last "(process " is taken, since a label may contain the same text. In "match Kite vs
  // Otter (process 4242)" it is at 20 of 34 characters, so the id starts at 29 and has 34 - 20 -
  // 10 = 4 digits.
  const size_t at = marker.match.rfind("(process ");
  // Process numbers mean nothing on another machine, so a marker from elsewhere, or one without a
  // process or host, counts as still held.
  if (at == std::string::npos || marker.host.empty() || marker.host != HostName()) return false;
  const std::optional<long> id =
      ReadNumber<long>(marker.match.substr(at + 9, marker.match.size() - at - 10));
  return id && marker.match.back() == ')' && !ProcessRunning(*id);
}

}  // namespace

bool HeldByAMatchThatRuns(const std::string& dir) {
  std::error_code code;
  const std::filesystem::path marker = PathFromUtf8(dir) / kRecordFolderMarker;
  return std::filesystem::exists(marker, code) && !IsStale(ReadMarker(Utf8OfPath(marker)));
}

bool WriteNewFile(const std::string& path, const std::string& content, std::string* error) {
  const int fd = CreateNewFile(path);
  // Nothing was created here, so nothing is removed: the path may name another match's file.
  if (fd < 0) {
    if (error) *error = path + ": " + std::strerror(errno);
    return false;
  }
  int failure = 0;
  for (size_t done = 0; done < content.size();) {
    // write may take just part of the data, so the loop goes on from `done`: 5000 bytes of which
    // 4096 are taken leave 904 for the next call.
    const ssize_t n = write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write that takes nothing without failing sets no errno, so it is reported as EIO; going on
    // could loop for ever.
    if (n <= 0) {
      failure = n < 0 ? errno : EIO;
      break;
    }
    done += static_cast<size_t>(n);
  }
  // close can report a write error that was held back until then; an earlier failure is kept,
  // being the first cause.
  if (close(fd) != 0 && !failure) failure = errno;
  if (failure) {
    RemoveFile(path);
    if (error) *error = path + ": " + std::strerror(failure);
    return false;
  }
  return true;
}

std::string DescribeResult(const GameRecord& record) {
  std::string text =
      std::to_string(record.BlackScore()) + "-" + std::to_string(record.WhiteScore());
  const std::optional<game::Colour> winner = record.Winner();
  if (!winner) return text + ", draw";
  text += std::string(", ") + ColourName(*winner) + " wins";
  if (record.forfeit) text += " by forfeit";
  return text;
}

std::string FormatTranscriptFile(const GameRecord& record) {
  std::string text = "# black: " + record.black + "\n# white: " + record.white + "\n";
  text += "# result: " + DescribeResult(record) + "\n";
  if (record.forfeit) {
    text += std::string("# forfeit: ") + ColourName(record.forfeit->loser) + " (" +
            (record.forfeit->loser == game::Colour::Black ? record.black : record.white) + ") " +
            record.forfeit->reason + "\n";
  }
  if (record.start != game::StartPosition()) text += "# start: " + FormatBoard(record.start) + "\n";
  text += FormatTranscript(record.Squares()) + "\n";
  return text;
}

std::string FileSafe(const std::string& label) {
  // Well under the file systems' 255 bytes a name, with the number and the
  // other label beside it.
  constexpr size_t kMaxBytes = 80;
  std::string safe;
  for (size_t i = 0; i < label.size();) {
    char32_t code = 0;
    if (const size_t length = DecodeUtf8(label, i, &code); length > 0) {
      // Stops before a character that does not fit whole, so the cut does not split a UTF-8
      // sequence: 79 bytes followed by a 2-byte character end at 79.
      if (safe.size() + length > kMaxBytes) break;
      safe.append(label, i, length);
      i += length;
      continue;
    }
    if (safe.size() + 1 > kMaxBytes) break;
    const auto byte = static_cast<unsigned char>(label[i++]);
    // What Windows refuses in a name (Linux refuses only '/'), control
    // characters, and bytes that are not UTF-8.
    const bool refused = byte < 0x20 || byte >= 0x7f || std::strchr("<>:\"/\\|?*", byte) != nullptr;
    safe += refused ? '_' : static_cast<char>(byte);
  }
  // Windows drops a name's trailing dots and spaces.
  if (!safe.empty() && (safe.back() == '.' || safe.back() == ' ')) safe.back() = '_';
  return safe.empty() ? "_" : safe;
}

std::string MatchName(const std::vector<std::string>& labels) {
  std::string name = labels.size() == 2 ? "match " + labels[0] + " vs " + labels[1] : "tournament";
  for (size_t i = 0; labels.size() != 2 && i < labels.size(); ++i) {
    name += (i ? ", " : " ") + labels[i];
  }
  return name + " (process " + std::to_string(ThisProcessId()) + ")";
}

std::unique_ptr<RecordFolderClaim> RecordFolderClaim::Claim(const std::string& dir,
                                                            const std::string& match,
                                                            std::string* error, bool resume) {
  namespace fs = std::filesystem;
  auto fail = [&](const std::string& why) {
    if (error) *error = "records folder " + dir + ": " + why;
    return nullptr;
  };
  std::error_code code;
  const fs::path folder = PathFromUtf8(dir);
  if (fs::exists(folder, code) && !fs::is_directory(folder, code)) return fail("not a folder");
  fs::create_directories(folder, code);
  if (code) return fail("cannot be created: " + code.message());
  // The claim comes before the look at what the folder holds: a match that
  // looked first could find it empty while another one starts filling it.
  const std::string marker = Utf8OfPath(folder / kRecordFolderMarker);
  int fd = CreateNewFile(marker);
  if (fd < 0 && errno == EEXIST && resume) {
    // A resumed match takes over the marker its killed run left behind.
    if (IsStale(ReadMarker(marker)) && RemoveFile(marker)) fd = CreateNewFile(marker);
  }
  if (fd < 0) {
    if (errno != EEXIST) return fail(std::string("cannot be written to: ") + std::strerror(errno));
    const std::string holder = ReadMarker(marker).match;
    return fail("in use by " + (holder.empty() ? std::string("another match") : holder) +
                " (if that match is no longer running, remove " + marker + ")");
  }
  // Owns the marker from here on, so each refusal below removes it again through the destructor.
  // The refusals above leave an existing marker alone, since it belongs to another match.
  std::unique_ptr<RecordFolderClaim> claim(new RecordFolderClaim(dir, marker));
  const std::string text = match + "\nhost " + HostName() + "\n";
  const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  // Saved at once, as close may change errno.
  const int write_errno = errno;
  close(fd);
  if (!written) return fail(std::string("cannot be written to: ") + std::strerror(write_errno));
  for (fs::directory_iterator it(folder, code), end; !resume && !code && it != end;
       it.increment(code)) {
    const std::string name = Utf8OfPath(it->path().filename());
    if (IsGameRecordName(name)) {
      return fail("already holds game records (" + name +
                  "), which this match's would overwrite or mix with; name a new or empty folder");
    }
  }
  // Catches an error from opening the folder as well as one from stepping through it, since both
  // end the loop without a word.
  if (code) return fail("cannot be read: " + code.message());
  return claim;
}

RecordFolderClaim::~RecordFolderClaim() { RemoveFile(marker_); }

bool WriteGameFiles(const std::string& dir, const std::string& stem, const GameRecord& record,
                    std::string* error) {
  const std::string base = Utf8OfPath(PathFromUtf8(dir) / PathFromUtf8(stem));
  const std::string ggf = base + ".ggf";
  if (!WriteNewFile(ggf, FormatGgf(record) + "\n", error)) return false;
  if (!WriteNewFile(base + ".txt", FormatTranscriptFile(record), error)) {
    // A .ggf left alone would also make a second try at this game fail, as WriteNewFile refuses an
    // existing path.
    RemoveFile(ggf);
    return false;
  }
  return true;
}

}  // namespace host
