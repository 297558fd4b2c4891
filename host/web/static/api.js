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

// Replaces the children of `element` with a text (never markup).
function setText(element, text) {
  element.textContent = text === undefined || text === null ? "" : String(text);
}

function capitalised(word) {
  return word.charAt(0).toUpperCase() + word.slice(1);
}
