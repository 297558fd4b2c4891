// Switches between the pages (by the address's #fragment), fills the
// engine lists from the server and gives the arrow keys to the game shown.
"use strict";

const PAGES = ["play", "watch", "replay", "settings"];

function showPage() {
  const name = (location.hash || "#play").slice(1);
  const page = PAGES.includes(name) ? name : "play";
  for (const other of PAGES) {
    document.getElementById("page-" + other).hidden = other !== page;
    document.getElementById("tab-" + other).classList.toggle("current", other === page);
  }
}

let engineList = [];

// Whether engine `id` gives values (hints, graphs, a score worth showing).
function engineGivesValues(id) {
  return engineList.some((e) => e.id === id && e.values);
}

// The arrow keys, Home and End walk through the game of the page shown,
// unless a field or the board (whose squares take the arrows) has them.
function walkKeys(e) {
  if (e.altKey || e.ctrlKey || e.metaKey) return;
  const target = e.target;
  if (target.closest && target.closest("input, select, textarea, [data-square]")) return;
  const page = (location.hash || "#play").slice(1);
  const walker = page === "replay" ? Replay.walker : page === "play" || page === "" ? Play.walker : null;
  if (walker && walker.key(e)) e.preventDefault();
}

async function startApp() {
  window.addEventListener("hashchange", showPage);
  document.addEventListener("keydown", walkKeys);
  showPage();
  Play.init();
  Replay.init();
  const fatal = document.getElementById("fatal");
  if (location.protocol === "file:") {
    // Browsers load neither its modules nor its workers from a file: it
    // would wait for ever with empty engine lists.
    setText(fatal, "This page was opened as a file, and browsers run its engines only from a web server: "
      + "serve its folder (for example: python3 -m http.server 8000 --directory FOLDER) "
      + "and open http://localhost:8000/");
    fatal.hidden = false;
    return;
  }
  let list;
  try {
    list = await api("GET", "/api/engines");
  } catch (e) {
    setText(fatal, "The engines could not be listed: " + e.message);
    fatal.hidden = false;
    return;
  }
  for (const select of document.querySelectorAll(".engine-select")) {
    for (const engine of list.engines) {
      const option = document.createElement("option");
      option.value = engine.id;
      option.textContent = engine.id + (engine.name !== engine.id ? " (" + engine.name + ")" : "") + " — " + engine.interface;
      select.appendChild(option);
    }
  }
  engineList = list.engines;
  for (const select of document.querySelectorAll(".value-engine-select")) {
    const none = document.createElement("option");
    none.value = "";
    none.textContent = "none";
    select.appendChild(none);
    for (const engine of list.engines.filter((e) => e.values)) {
      const option = document.createElement("option");
      option.value = engine.id;
      option.textContent = engine.id;
      select.appendChild(option);
    }
    // Kite first: the quickest of the engines that give values.
    const kite = Array.from(select.options).find((o) => o.value === "Kite");
    if (kite) kite.selected = true; else if (select.options.length > 1) select.selectedIndex = 1;
  }
  Watch.init(list.engines);
  Settings.init(list.engines);
  document.body.setAttribute("data-ready", "");
}

startApp();
