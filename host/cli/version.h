#pragma once
#include <string>

namespace host {

// "reversi 1.0.0 (source revision v1.0.0-4-g1a2b3c4)": the project version and
// the revision the program was built from ("unknown" outside a git checkout).
std::string VersionText();

}  // namespace host
