// The main of every unit-test program: the tests, and every program they
// start, see a fresh home folder and settings store of their own, so that
// nothing a user saved (Bramble's settings, an engines file) changes an answer.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace {

// A new empty folder under the build's test-homes folder (or the system's
// temporary folder), removed again when the program ends normally.
class PrivateHome {
 public:
  PrivateHome() {
    std::error_code error;
    std::filesystem::path root = REVERSI_TEST_HOMES;
    std::filesystem::create_directories(root, error);
    if (error) root = std::filesystem::temp_directory_path();
    std::string pattern = (root / "home-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    path_ = pattern;
    std::filesystem::create_directories(path_ / ".config", error);
    setenv("HOME", path_.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (path_ / ".config").c_str(), 1);
  }
  ~PrivateHome() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  PrivateHome(const PrivateHome&) = delete;
  PrivateHome& operator=(const PrivateHome&) = delete;

 private:
  std::filesystem::path path_;
};

}  // namespace

int main(int argc, char** argv) {
  PrivateHome home;
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
