#pragma once
// A page opened in the user's browser, as the desktop opens a link.
#include <string>

namespace host {

// Asks the desktop to open `url` (xdg-open on POSIX, the shell's "open" on
// Windows) and returns at once; false with the reason when it cannot.
bool OpenInBrowser(const std::string& url, std::string* error);

}  // namespace host
