// Talking to the engine service (engine_service.js: the server, or the
// engines in this browser): JSON in, JSON out; a refused request throws an
// Error carrying the service's message.
"use strict";

function engineService() {
  if (window.reversi) return Promise.resolve(window.reversi);
  return new Promise((resolve) =>
    window.addEventListener("reversi-service", () => resolve(window.reversi), { once: true }));
}

async function api(method, path, body) {
  const service = await engineService();
  return service.request(method, path, body);
}

// The value of every legal move of `position` as `engine` sees it, by
// square: { value, exact }; and how long the server took.
async function fetchHints(engine, position) {
  const answer = await api("POST", "/api/hints", { engine: engine, position: position });
  const values = {};
  for (const m of answer.moves) values[m.square] = { value: m.value, exact: m.exact };
  return { values: values, seconds: answer.seconds };
}

// A record's text from the engine service (a GGF download): { text, name }.
async function apiText(path) {
  const service = await engineService();
  return service.text(path);
}

// The event stream of `path` (a Watch's, GET /api/watch/N/events): each
// event's JSON to handlers[type]; a promise of the stream, which close() ends.
async function apiEvents(path, handlers) {
  const service = await engineService();
  return service.events(path, handlers);
}

// Points `link` at the download of `path`: the server's address, or in the
// browser a file made of the record's text.
async function linkDownload(link, path) {
  const service = await engineService();
  if (service.kind === "server") {
    link.href = path;
    return;
  }
  const { text, name } = await service.text(path);
  if (link.href.startsWith("blob:")) URL.revokeObjectURL(link.href);
  link.href = URL.createObjectURL(new Blob([text], { type: "application/x-ggf" }));
  link.setAttribute("download", name);
}

// Replaces the children of `element` with a text (never markup).
function setText(element, text) {
  element.textContent = text === undefined || text === null ? "" : String(text);
}

function capitalised(word) {
  return word.charAt(0).toUpperCase() + word.slice(1);
}
