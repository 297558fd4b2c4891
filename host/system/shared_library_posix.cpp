/*
 * Keeps one dlopen handle, which is null until Open succeeds and again after Close.
 */
#include <dlfcn.h>

#include "host/system/shared_library.h"

namespace host {

bool SharedLibrary::Open(const std::string& path, std::string* error) {
  // RTLD_NOW makes an unresolved function fail here, with a reason, instead of at its first call.
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_) return true;
  const char* why = dlerror();
  *error = why ? why : "cannot load the library";
  return false;
}

void* SharedLibrary::Find(const char* name) const { return dlsym(handle_, name); }

void SharedLibrary::Close() {
  if (handle_) dlclose(handle_);
  handle_ = nullptr;
}

}  // namespace host
