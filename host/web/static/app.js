// Switches between the pages (by the address's #fragment) and fills the
// engine lists from the server.
"use strict";

function showPage() {
  const name = (location.hash || "#play").slice(1);
  const page = ["play", "watch", "replay"].includes(name) ? name : "play";
  for (const other of ["play", "watch", "replay"]) {
    document.getElementById("page-" + other).hidden = other !== page;
    document.getElementById("tab-" + other).classList.toggle("current", other === page);
  }
}

async function startApp() {
  window.addEventListener("hashchange", showPage);
  showPage();
  Play.init();
  Replay.init();
  let list;
  try {
    list = await api("GET", "/api/engines");
  } catch (e) {
    const fatal = document.getElementById("fatal");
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
  Watch.init(list.engines);
  document.body.setAttribute("data-ready", "");
}

startApp();
