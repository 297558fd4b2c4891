// The engine service of `reversi serve`: its JSON API over HTTP
// (host/web/web_server.h).  A refused request throws an Error carrying the
// server's message.
export class HttpService {
  async request(method, path, body) {
    const init = { method: method, headers: {} };
    if (body !== undefined) {
      init.headers["Content-Type"] = "application/json";
      init.body = JSON.stringify(body);
    }
    const response = await fetch(path, init);
    let data = null;
    try {
      data = await response.json();
    } catch (e) {
      data = null;
    }
    if (!response.ok) {
      throw new Error(data && data.error ? data.error : "the server answered " + response.status);
    }
    return data;
  }

  // A record's text (a GGF download): { text, name }.
  async text(path) {
    const response = await fetch(path);
    if (!response.ok) throw new Error("the game could not be fetched (" + response.status + ")");
    const text = await response.text();
    const named = /filename="([^"]+)"/.exec(response.headers.get("Content-Disposition") || "");
    return { text, name: named ? named[1] : "" };
  }

  // An event stream of the server (a Watch's): `handlers` { type: (data) },
  // each called with the event's JSON.  Returns { close() }.
  events(path, handlers) {
    const source = new EventSource(path);
    for (const [type, handler] of Object.entries(handlers)) {
      source.addEventListener(type, (e) => handler(JSON.parse(e.data)));
    }
    return { close: () => source.close() };
  }

  engines() {
    return this.request("GET", "/api/engines");
  }

  think(engine, position) {
    return this.request("POST", "/api/think", { engine, position });
  }

  hints(engine, position) {
    return this.request("POST", "/api/hints", { engine, position });
  }

  // The server's searches end with their time limit.
  abandon() {}
}

