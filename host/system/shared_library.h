#pragma once
// A plug-in's library loaded into this process (in reversi-worker only):
// dlopen on POSIX, LoadLibraryW on Windows.
#include <string>

namespace host {

class SharedLibrary {
 public:
  SharedLibrary() = default;
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;
  // Left loaded unless closed: a plug-in's static objects are not ours to
  // tear down when the host goes away.
  ~SharedLibrary() = default;

  // False with the system's reason in `error`.
  bool Open(const std::string& path, std::string* error);
  // The export `name`, or null.
  void* Find(const char* name) const;
  void Close();

 private:
  void* handle_ = nullptr;
};

}  // namespace host
