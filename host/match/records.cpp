#include "host/match/records.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "host/input/printable.h"
#include "host/notation/ggf.h"
#include "host/notation/position_text.h"
#include "host/system/new_file.h"

namespace host {

namespace {

// "007-Kite-Otter.ggf": the name of a record file some match wrote.
bool IsGameRecordName(const std::string& name) {
  size_t digits = 0;
  while (digits < name.size() && std::isdigit(static_cast<unsigned char>(name[digits]))) ++digits;
  if (digits < 3 || digits >= name.size() || name[digits] != '-') return false;
  const std::string extension = std::filesystem::path(name).extension().string();
  return extension == ".ggf" || extension == ".txt";
}

// Writes `content` to `path`, which must not exist yet; a file written in
// part is removed.
bool WriteNewFile(const std::string& path, const std::string& content, std::string* error) {
  const int fd = CreateNewFile(path);
  if (fd < 0) {
    if (error) *error = path + ": " + std::strerror(errno);
    return false;
  }
  int failure = 0;
  for (size_t done = 0; done < content.size();) {
    const ssize_t n = write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failure = n < 0 ? errno : EIO;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (close(fd) != 0 && !failure) failure = errno;
  if (failure) {
    unlink(path.c_str());
    if (error) *error = path + ": " + std::strerror(failure);
    return false;
  }
  return true;
}

}  // namespace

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

bool PrepareRecordFolder(const std::string& dir, std::string* error) {
  namespace fs = std::filesystem;
  auto fail = [&](const std::string& why) {
    if (error) *error = "records folder " + dir + ": " + why;
    return false;
  };
  std::error_code code;
  if (fs::exists(dir, code) && !fs::is_directory(dir, code)) return fail("not a folder");
  fs::create_directories(dir, code);
  if (code) return fail("cannot be created: " + code.message());
  for (fs::directory_iterator it(dir, code), end; !code && it != end; it.increment(code)) {
    const std::string name = it->path().filename().string();
    if (IsGameRecordName(name)) {
      return fail("already holds game records (" + name +
                  "), which this match's would overwrite or mix with; name a new or empty folder");
    }
  }
  if (code) return fail("cannot be read: " + code.message());
  std::string probe = (fs::path(dir) / ".reversi-write-check-XXXXXX").string();
  const int fd = CreateUniqueFile(&probe);
  if (fd < 0) return fail(std::string("cannot be written to: ") + std::strerror(errno));
  const bool written = write(fd, "\n", 1) == 1;
  const int write_errno = errno;
  close(fd);
  unlink(probe.c_str());
  if (!written) return fail(std::string("cannot be written to: ") + std::strerror(write_errno));
  return true;
}

bool WriteGameFiles(const std::string& dir, const std::string& stem, const GameRecord& record,
                    std::string* error) {
  const std::filesystem::path base = std::filesystem::path(dir) / stem;
  const std::string ggf = base.string() + ".ggf";
  if (!WriteNewFile(ggf, FormatGgf(record) + "\n", error)) return false;
  if (!WriteNewFile(base.string() + ".txt", FormatTranscriptFile(record), error)) {
    unlink(ggf.c_str());
    return false;
  }
  return true;
}

}  // namespace host
