#pragma once
// The few POSIX calls of the shared test helpers, for the MinGW build of the
// host's tests (force-included there; the host itself never uses them).
#include <direct.h>
#include <io.h>
#include <stdlib.h>

#include <string>

inline int setenv(const char* name, const char* value, int) { return _putenv_s(name, value); }
inline int unsetenv(const char* name) { return _putenv_s(name, ""); }
inline char* mkdtemp(char* pattern) {
  if (_mktemp_s(pattern, std::char_traits<char>::length(pattern) + 1) != 0) return nullptr;
  return _mkdir(pattern) == 0 ? pattern : nullptr;
}
