#pragma once
// Files that must not exist yet: the records of a match, which never
// overwrite a file.
#include <string>

namespace host {

// Opens `path` for writing, creating it; -1 with errno (EEXIST when it
// exists) if it cannot.  Bytes are written as they are (binary), and no
// child process inherits the descriptor.
int CreateNewFile(const std::string& path);

// Creates a new file named `pattern` with its trailing "XXXXXX" replaced (in
// place) by a name that does not exist; its descriptor, or -1 with errno.
int CreateUniqueFile(std::string* pattern);

// Removes the file `path` (UTF-8); false with errno if it cannot.
bool RemoveFile(const std::string& path);

}  // namespace host
