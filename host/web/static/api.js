// Talking to the server: JSON in, JSON out; a refused request throws an
// Error carrying the server's message.
"use strict";

async function api(method, path, body) {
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

// The value of every legal move of `position` as `engine` sees it, by
// square: { value, exact }; and how long the server took.
async function fetchHints(engine, position) {
  const answer = await api("POST", "/api/hints", { engine: engine, position: position });
  const values = {};
  for (const m of answer.moves) values[m.square] = { value: m.value, exact: m.exact };
  return { values: values, seconds: answer.seconds };
}

// Replaces the children of `element` with a text (never markup).
function setText(element, text) {
  element.textContent = text === undefined || text === null ? "" : String(text);
}

function capitalised(word) {
  return word.charAt(0).toUpperCase() + word.slice(1);
}
