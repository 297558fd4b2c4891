/*
 * Joins the build's version and revision macros into one line without a line end.
 */
#include "host/cli/version.h"

#include "reversi_revision.h"

namespace host {

std::string VersionText() {
  return std::string("reversi ") + REVERSI_VERSION + " (source revision " +
         REVERSI_SOURCE_REVISION + ")";
}

}  // namespace host
