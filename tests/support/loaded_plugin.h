#pragma once
// A plug-in loaded with dlopen for the length of a test, as a host loads it.
// Link with dl.
#include <dlfcn.h>

#include <string>

namespace test_support {

class LoadedPlugin {
 public:
  LoadedPlugin() = default;
  ~LoadedPlugin() {
    if (handle_) dlclose(handle_);
  }
  LoadedPlugin(const LoadedPlugin&) = delete;
  LoadedPlugin& operator=(const LoadedPlugin&) = delete;

  // Loads the library; returns "" on success, else the loader's message.
  std::string Load(const std::string& path) {
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    return handle_ ? "" : dlerror();
  }

  // The export `name` as a function pointer, or nullptr when there is none.
  template <typename Function>
  Function Export(const char* name) const {
    return reinterpret_cast<Function>(dlsym(handle_, name));
  }
  bool Exports(const char* name) const { return dlsym(handle_, name) != nullptr; }

 private:
  void* handle_ = nullptr;
};

}  // namespace test_support
