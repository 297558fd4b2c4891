#pragma once
// A fresh, empty configuration folder for the registry of the Linux platform
// layer: XDG_CONFIG_HOME points at it while the object lives.
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

class TemporaryConfig {
 public:
  TemporaryConfig() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "reversi-config-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    if (const char* old = getenv("XDG_CONFIG_HOME")) old_ = old;
    setenv("XDG_CONFIG_HOME", path_.c_str(), 1);
  }
  ~TemporaryConfig() {
    if (old_) {
      setenv("XDG_CONFIG_HOME", old_->c_str(), 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TemporaryConfig(const TemporaryConfig&) = delete;
  TemporaryConfig& operator=(const TemporaryConfig&) = delete;

  const std::string& path() const { return path_; }
  // The folder of HKEY_CURRENT_USER in the store.
  std::filesystem::path CurrentUser() const {
    return std::filesystem::path(path_) / "reversi-registry" / "HKEY_CURRENT_USER";
  }

 private:
  std::string path_;
  std::optional<std::string> old_;
};
