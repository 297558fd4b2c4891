#include "host/web/serve.h"

namespace host::web {

int Serve(const std::vector<PlayerSpec>& players, const ServeOptions& options, std::ostream& out,
          std::ostream& err) {
  std::vector<std::string> skipped;
  EngineRoster roster = EngineRoster::Load(players, &skipped);
  for (const std::string& reason : skipped) err << "reversi: left out: " << reason << "\n";
  if (roster.engines().empty()) {
    err << "reversi: no engine to offer: no plug-in could be loaded\n";
    return 1;
  }
  WebServer server(std::move(roster), options);
  std::string error;
  const int port = server.Bind(&error);
  if (port < 0) {
    err << "reversi: " << error << "\n";
    return 1;
  }
  const bool ipv6 = options.listen.find(':') != std::string::npos;
  const std::string host = ipv6 ? "[" + options.listen + "]" : options.listen;
  // Ctrl-C ends the process; the engines' processes end with it.
  out << "serving on http://" << host << ":" << port << "/ (Ctrl-C stops)" << std::endl;
  server.Run();
  return 0;
}

}  // namespace host::web
