// The registry of the Linux platform layer: keys as small text files in the
// user's configuration folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/windows_api.h"
#include "tests/support/temporary_config.h"

namespace {

namespace fs = std::filesystem;

const char kKey[] = "Software\\Larchwood\\ZUG\\Bramble";

// Binary mode keeps the bytes as they are for exact comparison. A file that cannot be opened gives
// an empty string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaces any earlier content. The temporary stream closes at the end of its statement, so the
// text is written out before the next registry call reads it.
void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

LSTATUS SetDword(HKEY key, const char* name, uint32_t value) {
  // REG_DWORD data is little-endian, so the bytes are laid out explicitly: 5 becomes 05 00 00 00.
  const BYTE data[4] = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8),
                        static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 24)};
  return RegSetValueExA(key, name, 0, REG_DWORD, data, 4);
}

// The value as a 4-byte REG_DWORD, or -1 when it is not one.
int64_t QueryDword(HKEY key, const char* name) {
  DWORD type = 0;
  BYTE data[4];
  DWORD size = sizeof data;
  if (RegQueryValueExA(key, name, nullptr, &type, data, &size) != ERROR_SUCCESS) return -1;
  if (type != REG_DWORD || size != 4) return -1;
  // The wide result keeps large values apart from the failure value: 0xfffffffe stays 4294967294
  // instead of turning into -2. The top byte is widened before the shift so that it cannot reach
  // the sign bit of an int.
  return data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<int64_t>(data[3]) << 24);
}

// Every byte value in turn, a line end now and then.
std::string BinaryGarbage() {
  std::string text;
  // 7 and 256 share no factor, so each run of 256 steps meets each byte value once. The 4096 bytes
  // hold 16 such runs and therefore 16 line ends.
  for (int i = 0; i < 4096; ++i) text += static_cast<char>(i * 7 % 256);
  return text;
}

// GoogleTest builds a new fixture for each test, so each one gets its own TemporaryConfig and no
// keys carry over.
class RegistryTest : public ::testing::Test {
 protected:
  // Each part of a key path becomes a folder, and the last part becomes a file with ".key" added.
  // This must stay in step with kKey.
  fs::path KeyFile() const { return config_.CurrentUser() / "Software/Larchwood/ZUG/Bramble.key"; }

  TemporaryConfig config_;
};

TEST_F(RegistryTest, AMissingKeyIsNotOpenedAndNothingIsCreated) {
  // A non-null start value makes the later check meaningful: the failed call itself has to set the
  // handle to null.
  HKEY key = reinterpret_cast<HKEY>(1);
  EXPECT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, kKey, &key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(key, nullptr);
  EXPECT_TRUE(fs::is_empty(config_.path()));
}

TEST_F(RegistryTest, ValuesLiveInAReadableTextFileAndSurviveTheHandle) {
  HKEY key;
  ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, kKey, &key), ERROR_SUCCESS);
  EXPECT_EQ(SetDword(key, "Depth", 5), ERROR_SUCCESS);
  EXPECT_EQ(SetDword(key, "AllSettingDepth", 0xfffffffe), ERROR_SUCCESS);
  const BYTE text[] = "ab\"c";
  // sizeof counts the terminating NUL, so 5 bytes are stored and the file shows 61,62,22,63,00.
  EXPECT_EQ(RegSetValueExA(key, "Name \"quoted\"", 0, REG_SZ, text, sizeof text), ERROR_SUCCESS);
  EXPECT_EQ(SetDword(key, "depth", 7), ERROR_SUCCESS);  // names ignore case: replaces "Depth"
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

  // The file is complete text in the order in which the names were first set. Replacing "Depth"
  // through "depth" kept its place and its first spelling. Quotes in a name are escaped with a
  // backslash, while string data is written as hex bytes and needs no escaping.
  EXPECT_EQ(ReadFile(KeyFile()),
            "; HKEY_CURRENT_USER\\Software\\Larchwood\\ZUG\\Bramble\n"
            "\"Depth\"=dword:00000007\n"
            "\"AllSettingDepth\"=dword:fffffffe\n"
            "\"Name \\\"quoted\\\"\"=hex(1):61,62,22,63,00\n");

  ASSERT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, kKey, &key), ERROR_SUCCESS);
  EXPECT_EQ(QueryDword(key, "DEPTH"), 7);
  EXPECT_EQ(QueryDword(key, "AllSettingDepth"), 0xfffffffe);
  DWORD type = 0;
  DWORD size = 0;
  // A null buffer asks for type and size alone, and succeeds although size came in as 0.
  EXPECT_EQ(RegQueryValueExA(key, "Name \"quoted\"", nullptr, &type, nullptr, &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(size, sizeof text);
  BYTE small[2];
  size = sizeof small;
  // Two bytes cannot hold five: the call fails, yet still reports the size needed, so a caller can
  // retry with a larger buffer.
  EXPECT_EQ(RegQueryValueExA(key, "Name \"quoted\"", nullptr, nullptr, small, &size),
            ERROR_MORE_DATA);
  EXPECT_EQ(size, sizeof text);
  EXPECT_EQ(QueryDword(key, "AllSettingForWinDepth"), -1);
  EXPECT_EQ(RegQueryValueExA(key, "AllSettingForWinDepth", nullptr, nullptr, nullptr, nullptr),
            ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(RegistryTest, CreatingAKeyCreatesItsParents) {
  HKEY key;
  ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, kKey, &key), ERROR_SUCCESS);
  RegCloseKey(key);
  ASSERT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, "Software\\Larchwood", &key), ERROR_SUCCESS);
  HKEY child;
  // A key opened on the way can serve as the root of a further relative path.
  ASSERT_EQ(RegOpenKeyA(key, "ZUG\\Bramble", &child), ERROR_SUCCESS);
  RegCloseKey(child);
  RegCloseKey(key);
  // The store's folder must grant its group no permission at all.
  EXPECT_EQ(fs::status(config_.CurrentUser()).permissions() & fs::perms::group_all,
            fs::perms::none);
}

TEST_F(RegistryTest, AFileWrittenByHandIsRead) {
  // Comment lines, blank lines, upper-case hex digits and an empty hex list are all accepted,
  // though the first case above shows that saving writes lower-case digits.
  WriteFile(KeyFile(), "; my settings\n\n\"Depth\"=dword:0000000A\n\"Raw\"=hex(3):\n");
  HKEY key;
  ASSERT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, kKey, &key), ERROR_SUCCESS);
  EXPECT_EQ(QueryDword(key, "Depth"), 10);
  // The start value 99 shows that the call really stores the length 0.
  DWORD type = 0, size = 99;
  EXPECT_EQ(RegQueryValueExA(key, "Raw", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
  EXPECT_EQ(size, 0u);
  RegCloseKey(key);
}

TEST_F(RegistryTest, ADamagedFileReadsAsAMissingKey) {
  // A good line placed before the damage shows that one bad line rejects the whole file: otherwise
  // Depth would still read as 5.
  const std::string valid = "\"Depth\"=dword:00000005\n";
  const struct {
    const char* what;
    // A std::string, because some cases contain NUL bytes, at which a C string would end. Those
    // cases give their length explicitly.
    std::string text;
  } cases[] = {
      {"a line of garbage", valid + "garbage\n"},
      {"a cut-off last line", valid + "\"AllSettingDepth\"=dword:0000"},
      {"a dword of seven digits", "\"Depth\"=dword:0000005\n"},
      {"a dword with a non-hex digit", "\"Depth\"=dword:0000000g\n"},
      {"an odd number of hex digits", "\"Depth\"=hex(4):05,0\n"},
      {"a trailing comma", "\"Depth\"=hex(4):05,\n"},
      {"an unknown form", "\"Depth\"=string:5\n"},
      {"an unclosed name", "\"Depth=dword:00000005\n"},
      {"the same name twice", valid + "\"DEPTH\"=dword:00000006\n"},
      {"more than 64 KiB", valid + std::string(70000, ';') + "\n"},
      {"a NUL byte hiding the rest of a line",
       "\"Depth\"=dword:00000005" + std::string("\0junk", 5) + "\n"},
      {"NUL bytes only", std::string(4096, '\0')},
      {"binary garbage", BinaryGarbage()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Also overwrites the fresh file that the previous round created, so the cases do not affect
    // each other.
    WriteFile(KeyFile(), c.text);
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, kKey, &key), ERROR_FILE_NOT_FOUND);
    // Creating it starts it afresh, without any of the damaged values.
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, kKey, &key), ERROR_SUCCESS);
    EXPECT_EQ(QueryDword(key, "Depth"), -1);
    RegCloseKey(key);
  }
}

TEST_F(RegistryTest, AFolderInPlaceOfTheFileReadsAsAMissingKey) {
  // This makes Bramble.key itself a folder, not just its parents. Opening treats that as a missing
  // key, but creating cannot put a file there and has to report an error.
  fs::create_directories(KeyFile());
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, kKey, &key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, kKey, &key), ERROR_ACCESS_DENIED);
}

TEST_F(RegistryTest, AnEndlessFileInPlaceOfTheFileReadsAsAMissingKeyAtOnce) {
  // A FIFO nobody writes to would block a reader for ever; a link to
  // /dev/zero would never end.
  fs::create_directories(KeyFile().parent_path());
  ASSERT_EQ(mkfifo(KeyFile().c_str(), 0600), 0);
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, kKey, &key), ERROR_FILE_NOT_FOUND);
  // The FIFO must go first, since a link cannot be created under a name that exists.
  fs::remove(KeyFile());
  fs::create_symlink("/dev/zero", KeyFile());
  EXPECT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, kKey, &key), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, AValueNameTheFileCannotHoldIsRefusedAndTheKeyKeepsItsValues) {
  HKEY key;
  ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, kKey, &key), ERROR_SUCCESS);
  ASSERT_EQ(SetDword(key, "Depth", 5), ERROR_SUCCESS);
  // A line break in a name would split its line and leave the file unreadable.
  for (const char* name : {"two\nlines", "carriage\rreturn", "tab\there", "\x7f"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(SetDword(key, name, 6), ERROR_INVALID_PARAMETER);
  }
  RegCloseKey(key);
  // Opening the key again reads the file, so this checks what was saved and not just what the old
  // handle held.
  ASSERT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, kKey, &key), ERROR_SUCCESS);
  EXPECT_EQ(QueryDword(key, "Depth"), 5);
  RegCloseKey(key);
}

TEST_F(RegistryTest, KeyPathsNeverLeaveTheStore) {
  // Refused are empty parts, from a doubled, leading or trailing backslash, parts that begin with
  // a dot, forward slashes, control characters and a part that ends in ".key", the suffix of the
  // key files.
  const char* paths[] = {
      "..\\..\\escape",
      "Software\\..\\..\\..\\escape",
      "..",
      ".",
      "Software\\.\\x",
      "a/../../escape",
      "/tmp/escape",
      "Software\\\\escape",
      "\\escape",
      "escape\\",
      ".hidden",
      "escape.key",
      "tab\there",
      "new\nline",
  };
  for (const char* path : paths) {
    SCOPED_TRACE(path);
    // Set anew for each path, so that each failed call has to clear the handle itself.
    HKEY key = reinterpret_cast<HKEY>(1);
    EXPECT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, path, &key), ERROR_BADKEY);
    EXPECT_EQ(key, nullptr);
    EXPECT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, path, &key), ERROR_BADKEY);
  }
  // Nothing was made anywhere, inside the store or beside it.
  EXPECT_TRUE(fs::is_empty(config_.path()));
  // The absolute path would land outside the temporary folder, where the check above does not
  // look.
  EXPECT_FALSE(fs::exists("/tmp/escape.key"));
}

TEST_F(RegistryTest, SymbolicLinksInsideTheStoreAreNotFollowed) {
  const fs::path outside = fs::path(config_.path()) / "outside";
  fs::create_directories(outside);
  fs::create_directories(config_.CurrentUser());
  // Here a folder on the way to the key is the link. Following it would create the key in
  // "outside", which must stay empty.
  fs::create_directory_symlink(outside, config_.CurrentUser() / "Software");
  HKEY key = nullptr;
  EXPECT_NE(RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Evil", &key), ERROR_SUCCESS);
  EXPECT_NE(RegOpenKeyA(HKEY_CURRENT_USER, "Software\\Evil", &key), ERROR_SUCCESS);
  EXPECT_TRUE(fs::is_empty(outside));

  // A key file that is a link to a file elsewhere is not read either.
  WriteFile(outside / "target.key", "\"Depth\"=dword:00000009\n");
  // This time the folder is real and just the key file is a link. Its target holds valid text, so
  // the refusal comes from the link and not from damaged content.
  fs::create_directories(config_.CurrentUser() / "Other");
  fs::create_symlink(outside / "target.key", config_.CurrentUser() / "Other" / "Link.key");
  EXPECT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, "Other\\Link", &key), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, SavingReplacesTheFileWholeAndLeavesNoTemporaryFile) {
  HKEY key;
  ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, kKey, &key), ERROR_SUCCESS);
  ASSERT_EQ(SetDword(key, "Depth", 5), ERROR_SUCCESS);
  // A reader that has the old file open keeps seeing the old file whole.
  const int old_file = open(KeyFile().c_str(), O_RDONLY);
  // An open descriptor stays with the file it was opened on. If saving rewrote that file in place,
  // the read below would find the new value; putting a new file under the name leaves the old one
  // unchanged.
  ASSERT_GE(old_file, 0);
  ASSERT_EQ(SetDword(key, "AllSettingDepth", 13), ERROR_SUCCESS);
  char buffer[256] = {};
  // One byte is left unread so that the zero-filled buffer stays terminated.
  ASSERT_GT(read(old_file, buffer, sizeof buffer - 1), 0);
  close(old_file);
  EXPECT_EQ(std::string(buffer).find("AllSettingDepth"), std::string::npos) << buffer;
  EXPECT_NE(ReadFile(KeyFile()).find("\"AllSettingDepth\"=dword:0000000d\n"), std::string::npos);
  RegCloseKey(key);

  int files = 0;
  // A temporary file left behind by saving would show up here under another name.
  for (const auto& entry : fs::directory_iterator(KeyFile().parent_path())) {
    EXPECT_EQ(entry.path().filename(), "Bramble.key");
    ++files;
  }
  EXPECT_EQ(files, 1);
}

TEST_F(RegistryTest, AFailedWriteReportsAnErrorAndKeepsTheValuesOfTheHandle) {
  HKEY key;
  ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, kKey, &key), ERROR_SUCCESS);
  ASSERT_EQ(SetDword(key, "Depth", 5), ERROR_SUCCESS);
  // The key's folder turns into a file: nothing can be written there now.
  const fs::path folder = config_.CurrentUser() / "Software" / "Larchwood";
  // The folder has to be removed before a file can take its name. After that no path below it can
  // exist, so saving fails whatever the user's permissions are.
  fs::remove_all(folder);
  WriteFile(folder, "not a folder");
  EXPECT_NE(SetDword(key, "Depth", 6), ERROR_SUCCESS);
  // The file is gone, so this value comes from the handle: a failed save must not leave the new
  // value 6 in memory.
  EXPECT_EQ(QueryDword(key, "Depth"), 5);
  RegCloseKey(key);
}

TEST_F(RegistryTest, ARelativeConfigHomeIsIgnoredForTheHomeFolder) {
  // Copied into a string, because the pointer from getenv may no longer be valid after setenv.
  const std::string old_home = getenv("HOME") ? getenv("HOME") : "";
  setenv("HOME", config_.path().c_str(), 1);
  // The XDG base directory rules make a relative path invalid here, so the store must fall back to
  // .config under HOME.
  setenv("XDG_CONFIG_HOME", "relative/config", 1);
  HKEY key;
  ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, kKey, &key), ERROR_SUCCESS);
  RegCloseKey(key);
  setenv("HOME", old_home.c_str(), 1);
  EXPECT_TRUE(
      fs::exists(fs::path(config_.path()) /
                 ".config/reversi-registry/HKEY_CURRENT_USER/Software/Larchwood/ZUG/Bramble.key"));
  // Looks in the working directory, where a relative path would have ended up.
  EXPECT_FALSE(fs::exists("relative"));
}

TEST_F(RegistryTest, BadHandlesAndArgumentsAreRefused) {
  BYTE data[4] = {};
  DWORD size = sizeof data;
  EXPECT_EQ(RegQueryValueExA(nullptr, "Depth", nullptr, nullptr, data, &size),
            ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegSetValueExA(nullptr, "Depth", 0, REG_DWORD, data, 4), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCloseKey(nullptr), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, kKey, nullptr), ERROR_INVALID_PARAMETER);
  HKEY key;
  ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, kKey, &key), ERROR_SUCCESS);
  // A buffer without a size is refused, as its length would be unknown. Leaving out both is
  // allowed, as the query for a missing value in an earlier test does.
  EXPECT_EQ(RegQueryValueExA(key, "Depth", nullptr, nullptr, data, nullptr),
            ERROR_INVALID_PARAMETER);
  // Null data cannot go with a length of 4, as there would be nothing to read the bytes from.
  EXPECT_EQ(RegSetValueExA(key, "Depth", 0, REG_DWORD, nullptr, 4), ERROR_INVALID_PARAMETER);
  RegCloseKey(key);
}

}  // namespace
