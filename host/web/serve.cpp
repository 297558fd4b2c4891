#include "host/web/serve.h"

#include "host/system/browser.h"
#include "host/system/random_bytes.h"
#include "host/web/request_origin.h"

namespace host::web {

namespace {

constexpr size_t kServeTokenBytes = 24;

}  // namespace

int Serve(const std::vector<PlayerSpec>& players, const ServeOptions& options, std::ostream& out,
          std::ostream& err, bool open_page) {
  std::vector<std::string> skipped;
  EngineRoster roster = EngineRoster::Load(players, &skipped);
  for (const std::string& reason : skipped) err << "reversi: left out: " << reason << "\n";
  if (roster.engines().empty()) {
    err << "reversi: no engine to offer: no plug-in could be loaded\n";
    return 1;
  }
  ServeOptions serving = options;
  const bool open_network = !IsLoopback(options.listen);
  if (open_network) serving.token = RandomHex(kServeTokenBytes);
  WebServer server(std::move(roster), serving);
  std::string error;
  const int port = server.Bind(&error);
  if (port < 0) {
    err << "reversi: " << error << "\n";
    return 1;
  }
  const bool ipv6 = options.listen.find(':') != std::string::npos;
  const std::string host = ipv6 ? "[" + options.listen + "]" : options.listen;
  // Ctrl-C ends the process; the engines' processes end with it.  The
  // token appears here (and with --open in the browser's address) and
  // nowhere else.
  const std::string url = "http://" + host + ":" + std::to_string(port) + "/" +
                          (open_network ? "?token=" + serving.token : "");
  out << "serving on " << url << " (Ctrl-C stops)" << std::endl;
  if (open_network) {
    out << "reversi: " << options.listen
        << " is reachable from other machines: every request needs the token of the address "
           "above (kept in a cookie once opened); whoever has it can play and start matches"
        << std::endl;
  }
  // Listening already: the browser's request waits until it is served.
  if (std::string why; open_page && !OpenInBrowser(url, &why)) err << "reversi: " << why << "\n";
  server.Run();
  return 0;
}

}  // namespace host::web
