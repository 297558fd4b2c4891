#include "host/web/serve.h"

#include "host/system/browser.h"

namespace host::web {

int Serve(const std::vector<PlayerSpec>& players, const ServeOptions& options, std::ostream& out,
          std::ostream& err, bool open_page) {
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
  const std::string url = "http://" + host + ":" + std::to_string(port) + "/";
  out << "serving on " << url << " (Ctrl-C stops)" << std::endl;
  // Listening already: the browser's request waits until it is served.
  if (std::string why; open_page && !OpenInBrowser(url, &why)) err << "reversi: " << why << "\n";
  server.Run();
  return 0;
}

}  // namespace host::web
