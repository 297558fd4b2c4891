// The registry on Linux: HKEY_CURRENT_USER in small text files.
//
// The store is $XDG_CONFIG_HOME/reversi-registry (XDG_CONFIG_HOME when it is
// an absolute path, else ~/.config).  Key "A\B\C" under HKEY_CURRENT_USER is
// the file HKEY_CURRENT_USER/A/B/C.key in the store; a key also exists when
// only its folder does (the parents of a created key).  A key file looks like
// a .reg file:
//
//   ; HKEY_CURRENT_USER\Software\Larchwood\ZUG\Bramble
//   "Depth"=dword:00000005
//   "Other"=hex(1):41,42,00
//
// Safety rules:
// - a key name part may not be empty, "." or "..", start with '.', end with
//   ".key", or hold '/' or control characters; every folder and file is
//   opened relative to its parent without following symbolic links, so a key
//   path never leads out of the store;
// - a file that does not parse completely (or is not a regular file, or is
//   unreadable, or too large) reads as a missing key, never as some values;
// - a value name with control characters (a line break would split the
//   file) is refused with ERROR_INVALID_PARAMETER, the file untouched;
// - every change rewrites the whole file through a temporary file and a
//   rename, so a crash leaves either the old or the new file.
//
// Key names are case-sensitive here (they are folder names); value names are
// compared without regard to ASCII case, as on Windows.  HKEY_CURRENT_USER
// itself only serves to open and create keys below it.
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/linux/key_file.h"
#include "platform/linux/registry_store.h"
#include "platform/windows_api.h"

struct RegistryKey {
  std::vector<std::string> path;  // from HKEY_CURRENT_USER, which is path[0]
  std::vector<RegistryValue> values;
};

namespace {

constexpr const char* kRootName = "HKEY_CURRENT_USER";
constexpr const char* kKeySuffix = ".key";
// Larger files are not ours: they read as damaged.
constexpr off_t kMaxKeyFileSize = 64 * 1024;

// A file descriptor closed when it goes out of scope.
struct Descriptor {
  int fd = -1;
  Descriptor() = default;
  explicit Descriptor(int value) : fd(value) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { Reset(-1); }
  void Reset(int value) {
    if (fd >= 0) close(fd);
    fd = value;
  }
};

bool EndsWith(const std::string& text, const char* suffix) {
  const size_t length = std::strlen(suffix);
  return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

bool ValidKeyPart(const std::string& part) {
  if (part.empty() || part.size() > 255 || part[0] == '.' || EndsWith(part, kKeySuffix))
    return false;
  for (const unsigned char c : part) {
    if (c < 0x20 || c == 0x7f || c == '/') return false;
  }
  return true;
}

// Appends the parts of a backslash-separated key path; 0 when a part is bad.
int AppendKeyPath(const char* text, std::vector<std::string>* path) {
  if (text == nullptr || *text == '\0') return 1;
  std::string part;
  for (const char* p = text;; ++p) {
    if (*p == '\\' || *p == '\0') {
      if (!ValidKeyPart(part)) return 0;
      path->push_back(part);
      part.clear();
      if (*p == '\0') return 1;
    } else {
      part += *p;
    }
  }
}

// Opens the store folder (creating it and the config folder when `create`).
int OpenStore(bool create) {
  const std::string store = platform::RegistryStoreFolder();
  if (store.empty()) return -1;
  if (create) {
    // Like mkdir -p: each missing folder of the path, private to the user.
    for (size_t slash = 1; slash != std::string::npos;) {
      slash = store.find('/', slash + 1);
      const std::string prefix = store.substr(0, slash);
      if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return -1;
    }
  }
  return open(store.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// Opens the folder that holds the file of `path` (the folders of all parts
// but the last).  Follows no symbolic link below the store.
int OpenParentFolder(const std::vector<std::string>& path, bool create) {
  Descriptor folder(OpenStore(create));
  if (folder.fd < 0) return -1;
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    int next = openat(folder.fd, path[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0 && errno == ENOENT && create) {
      if (mkdirat(folder.fd, path[i].c_str(), 0700) != 0 && errno != EEXIST) return -1;
      next = openat(folder.fd, path[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (next < 0) return -1;
    folder.Reset(next);
  }
  const int result = folder.fd;
  folder.fd = -1;
  return result;
}

enum class ReadResult { kRead, kMissing, kDamaged };

// Reads the values of the key file `file` in `folder`.
ReadResult ReadKeyFile(int folder, const std::string& file, std::vector<RegistryValue>* values) {
  Descriptor fd(openat(folder, file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  if (fd.fd < 0) return errno == ENOENT ? ReadResult::kMissing : ReadResult::kDamaged;
  struct stat info;
  if (fstat(fd.fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxKeyFileSize) {
    return ReadResult::kDamaged;
  }
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(fd.fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return ReadResult::kDamaged;
    if (got == 0) break;
    text.append(buffer, static_cast<size_t>(got));
    if (text.size() > static_cast<size_t>(kMaxKeyFileSize)) return ReadResult::kDamaged;
  }
  return ParseKeyFile(text, values) ? ReadResult::kRead : ReadResult::kDamaged;
}

bool FolderExists(int folder, const std::string& name) {
  struct stat info;
  return fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode);
}

int WriteAll(int fd, const std::string& text) {
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    const ssize_t written = write(fd, p, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return 0;
    p += written;
    left -= static_cast<size_t>(written);
  }
  return 1;
}

// Replaces the key's file with its current values: a temporary file beside
// it, written and flushed, then renamed over it.
int WriteKeyFile(const RegistryKey& key) {
  Descriptor folder(OpenParentFolder(key.path, true));
  if (folder.fd < 0) return 0;
  const std::string file = key.path.back() + kKeySuffix;
  const std::string text = FormatKeyFile(key.path, key.values);
  static unsigned counter = 0;
  std::string temporary;
  Descriptor fd;
  for (int attempt = 0; attempt < 100 && fd.fd < 0; ++attempt) {
    temporary = "." + file + ".tmp" + std::to_string(getpid()) + "." + std::to_string(++counter);
    fd.Reset(openat(folder.fd, temporary.c_str(),
                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd.fd < 0 && errno != EEXIST) return 0;
  }
  if (fd.fd < 0) return 0;
  const bool written = WriteAll(fd.fd, text) && fsync(fd.fd) == 0;
  fd.Reset(-1);
  if (!written || renameat(folder.fd, temporary.c_str(), folder.fd, file.c_str()) != 0) {
    unlinkat(folder.fd, temporary.c_str(), 0);
    return 0;
  }
  fsync(folder.fd);
  return 1;
}

bool IsRoot(HKEY key) { return key == HKEY_CURRENT_USER; }

// The path of a key handle; 0 for a handle that is neither a root nor ours.
int KeyPath(HKEY key, std::vector<std::string>* path) {
  if (IsRoot(key)) {
    path->assign(1, kRootName);
    return 1;
  }
  if (key == nullptr) return 0;
  *path = key->path;
  return 1;
}

// Opens (or with `create` creates) the key `text` below `parent`.
LSTATUS OpenKey(HKEY parent, LPCSTR text, PHKEY result, bool create) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  RegistryKey key;
  if (!KeyPath(parent, &key.path)) return ERROR_INVALID_HANDLE;
  if (!AppendKeyPath(text, &key.path)) return ERROR_BADKEY;
  Descriptor folder(OpenParentFolder(key.path, create));
  if (folder.fd < 0) return create ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND;
  const std::string& last = key.path.back();
  switch (ReadKeyFile(folder.fd, last + kKeySuffix, &key.values)) {
    case ReadResult::kRead:
      break;
    case ReadResult::kDamaged:
      // A damaged key is missing; creating it starts it afresh.
      if (!create) return ERROR_FILE_NOT_FOUND;
      key.values.clear();
      if (!WriteKeyFile(key)) return ERROR_ACCESS_DENIED;
      break;
    case ReadResult::kMissing:
      if (FolderExists(folder.fd, last)) break;
      if (!create) return ERROR_FILE_NOT_FOUND;
      if (!WriteKeyFile(key)) return ERROR_ACCESS_DENIED;
      break;
  }
  *result = new RegistryKey(key);
  return ERROR_SUCCESS;
}

}  // namespace

LSTATUS RegOpenKeyA(HKEY parent, LPCSTR path, PHKEY key) {
  return OpenKey(parent, path, key, false);
}

LSTATUS RegCreateKeyA(HKEY parent, LPCSTR path, PHKEY key) {
  return OpenKey(parent, path, key, true);
}

LSTATUS RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD, LPDWORD type, BYTE* data, LPDWORD size) {
  if (key == nullptr || IsRoot(key)) return ERROR_INVALID_HANDLE;
  if (data != nullptr && size == nullptr) return ERROR_INVALID_PARAMETER;
  const RegistryValue* value = FindValue(key->values, name ? name : "");
  if (value == nullptr) return ERROR_FILE_NOT_FOUND;
  if (type) *type = value->type;
  const DWORD length = static_cast<DWORD>(value->data.size());
  if (data == nullptr) {
    if (size) *size = length;
    return ERROR_SUCCESS;
  }
  if (*size < length) {
    *size = length;
    return ERROR_MORE_DATA;
  }
  if (length > 0) std::memcpy(data, value->data.data(), length);
  *size = length;
  return ERROR_SUCCESS;
}

LSTATUS RegSetValueExA(HKEY key, LPCSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
  if (key == nullptr || IsRoot(key)) return ERROR_INVALID_HANDLE;
  if (data == nullptr && size != 0) return ERROR_INVALID_PARAMETER;
  // A name the key file cannot hold would make the whole key unreadable.
  if (name && !StorableValueName(name)) return ERROR_INVALID_PARAMETER;
  RegistryValue value;
  value.name = name ? name : "";
  value.type = type;
  if (size > 0) value.data.assign(data, data + size);
  const std::vector<RegistryValue> before = key->values;
  bool replaced = false;
  for (RegistryValue& old : key->values) {
    if (strcasecmp(old.name.c_str(), value.name.c_str()) == 0) {
      old.type = value.type;
      old.data = value.data;
      replaced = true;
    }
  }
  if (!replaced) key->values.push_back(value);
  if (!WriteKeyFile(*key)) {
    key->values = before;
    return ERROR_ACCESS_DENIED;
  }
  return ERROR_SUCCESS;
}

LSTATUS RegCloseKey(HKEY key) {
  if (key == nullptr) return ERROR_INVALID_HANDLE;
  if (IsRoot(key)) return ERROR_SUCCESS;
  delete key;
  return ERROR_SUCCESS;
}
