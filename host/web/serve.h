#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "host/web/web_server.h"

namespace host::web {

// `reversi serve`: offers the `players` (plug-ins, engine programs) on the
// page, prints the address to open and serves until
// the process is stopped.  Returns 1 (with a line on `err`) when it cannot
// listen or there is no engine to offer.  `open_page`: the page is opened
// in the user's browser once the server listens.
int Serve(const std::vector<PlayerSpec>& players, const ServeOptions& options, std::ostream& out,
          std::ostream& err, bool open_page = false);

}  // namespace host::web
