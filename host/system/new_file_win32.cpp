/*
 * Creates and removes files by wide path. Unique names come from trying random endings, with the
 * exclusive open in CreateNewFile deciding whether a name is taken.
 */
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <random>

#include "host/system/new_file.h"
#include "host/system/path_text.h"

namespace host {

int CreateNewFile(const std::string& path) {
  // Paths are UTF-8 here; the C library's narrow calls would read them in
  // the ANSI code page.
  const std::wstring wide = PathFromUtf8(path).wstring();
  return _wopen(wide.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                _S_IREAD | _S_IWRITE);
}

bool RemoveFile(const std::string& path) { return _wunlink(PathFromUtf8(path).c_str()) == 0; }

int CreateUniqueFile(std::string* pattern) {
  // For "game-XXXXXX", 11 characters, stem is 5 and the last six are replaced.
  const size_t stem = pattern->size() >= 6 ? pattern->size() - 6 : pattern->size();
  std::random_device seed;
  std::mt19937 random(seed());
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    for (size_t i = stem; i < pattern->size(); ++i) {
      (*pattern)[i] = kLetters[random() % (sizeof kLetters - 1)];
    }
    const int fd = CreateNewFile(*pattern);
    // Only a name already taken is worth another try; any other error would come back each time.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace host
