// The page's one engine service, behind every request it makes: the local
// server's HTTP API when `reversi serve` serves the page (http_service.js),
// the engines in this browser on the static site (browser_service.js).
// Both answer the server's routes with the same JSON:
//   request(method, path, body)   a route of host/web/web_server.h
//   engines()                     what GET /api/engines answers
//   think(engine, position)       what POST /api/think answers
//   hints(engine, position)       what POST /api/hints answers
//   settings(engine)              what GET /api/settings/ENGINE answers: its
//                                 settings dialog as it opens
//   saveSettings(engine, fields, button)  what POST /api/settings/ENGINE
//                                 answers: the dialog's fields ({id: text})
//                                 typed and "ok" (the default) or "cancel"
//                                 pressed; its rules and messages decide
//   abandon(engine)               ends the engine's search (the browser's)
//   text(path)                    a GGF download's { text, name }
//   events(path, handlers)        GET /api/watch/N/events: each event's JSON to
//                                 handlers[type]; returns { close() }
// The service is window.reversi, for tests and for pages embedding the
// board; the event "reversi-service" tells that it is there.
import { HttpService } from "./http_service.js";

// The static site's page says so (<meta name="reversi-service"
// content="browser">, added when the site is assembled).
async function chooseService() {
  const meta = document.querySelector('meta[name="reversi-service"]');
  if (!meta || meta.content !== "browser") return new HttpService();
  const { BrowserService } = await import("./browser_service.js");
  return new BrowserService();
}

const service = await chooseService();
window.reversi = {
  kind: service instanceof HttpService ? "server" : "browser",
  request: (method, path, body) => service.request(method, path, body),
  engines: () => service.engines(),
  think: (engine, position) => service.think(engine, position),
  hints: (engine, position) => service.hints(engine, position),
  settings: (engine) => service.request("GET", `/api/settings/${encodeURIComponent(engine)}`),
  saveSettings: (engine, fields, button = "ok") =>
    service.request("POST", `/api/settings/${encodeURIComponent(engine)}`, { fields, button }),
  abandon: (engine) => service.abandon(engine),
  text: (path) => service.text(path),
  events: (path, handlers) => service.events(path, handlers),
};
window.dispatchEvent(new Event("reversi-service"));

// The static site works offline once visited (service_worker.js).
if (window.reversi.kind === "browser" && "serviceWorker" in navigator) {
  navigator.serviceWorker.register("service_worker.js").catch(() => {});
}
