// The Watch page: a match or round robin among the build's engines, its
// games shown live through server-sent events.
"use strict";

const Watch = {
  source: null,
  cards: new Map(),  // game index -> { card, board, caption, finished }
  games: [],
  jobs: 1,  // boards kept: a finished game stays until its place is needed

  init(engines) {
    const box = document.getElementById("watch-engines");
    for (const engine of engines) {
      const label = document.createElement("label");
      const check = document.createElement("input");
      check.type = "checkbox";
      check.value = engine.id;
      check.checked = true;
      label.appendChild(check);
      label.appendChild(document.createTextNode(" " + engine.id + " "));
      box.appendChild(label);
    }
    document.getElementById("watch-start").addEventListener("click", () => this.start());
  },

  async start() {
    const error = document.getElementById("watch-error");
    setText(error, "");
    const engines = Array.from(document.querySelectorAll("#watch-engines input:checked")).map((c) => c.value);
    const games = parseInt(document.getElementById("watch-games").value, 10);
    try {
      const run = await api("POST", "/api/watch", { engines: engines, games: games });
      this.follow(run.id);
    } catch (e) {
      setText(error, e.message);
    }
  },

  follow(id) {
    if (this.source) this.source.close();
    this.cards.clear();
    document.getElementById("watch-boards").textContent = "";
    document.getElementById("watch-results").textContent = "";
    const source = new EventSource("/api/watch/" + id + "/events");
    this.source = source;
    source.addEventListener("snapshot", (e) => this.snapshot(JSON.parse(e.data)));
    source.addEventListener("move", (e) => this.moved(JSON.parse(e.data)));
    source.addEventListener("game", (e) => this.gameOver(JSON.parse(e.data)));
    source.addEventListener("done", (e) => {
      const data = JSON.parse(e.data);
      source.close();
      this.standings(data.standings);
      setText(document.getElementById("watch-status"),
              "Finished: " + data.standings.total + " games in " + data.seconds.toFixed(1) + " s" +
              (data.failure ? " — " + data.failure : ""));
      document.getElementById("watch-status").setAttribute("data-finished", "");
    });
  },

  snapshot(data) {
    this.games = data.games;
    this.jobs = Math.max(1, data.jobs);
    document.getElementById("watch-status").removeAttribute("data-finished");
    for (const game of Array.from(this.cards.keys())) this.removeCard(game);
    for (const board of data.playing) this.moved(board);
    this.standings(data.standings);
    if (data.finished) {
      setText(document.getElementById("watch-status"), "Finished: " + data.standings.total + " games");
      document.getElementById("watch-status").setAttribute("data-finished", "");
      if (this.source) this.source.close();
    }
  },

  card(game) {
    let entry = this.cards.get(game);
    if (entry) return entry;
    for (const [index, other] of Array.from(this.cards.entries())) {
      if (this.cards.size >= this.jobs && other.finished) this.removeCard(index);
    }
    const card = document.createElement("div");
    card.className = "game-card";
    card.setAttribute("data-game", String(game));
    const title = document.createElement("h4");
    const players = this.games[game];
    title.textContent = "Game " + (game + 1) + ": " + (players ? players.black + " (black) – " + players.white + " (white)" : "");
    const holder = document.createElement("div");
    const caption = document.createElement("p");
    card.appendChild(title);
    card.appendChild(holder);
    card.appendChild(caption);
    document.getElementById("watch-boards").appendChild(card);
    entry = { card: card, board: new BoardView(holder, null), caption: caption, finished: false };
    this.cards.set(game, entry);
    return entry;
  },

  removeCard(game) {
    const entry = this.cards.get(game);
    if (!entry) return;
    entry.card.remove();
    this.cards.delete(game);
  },

  moved(data) {
    const entry = this.card(data.game);
    const move = data.move;
    const placed = move && move.square !== "pass";
    entry.board.draw({ board: data.board, legal: [], last: placed ? move.square : null, flips: placed ? move.flips : [] });
    let caption = "black " + data.discs.black + ", white " + data.discs.white;
    if (move) caption = move.colour + " " + move.square + (move.remark ? " “" + move.remark + "”" : "") + " — " + caption;
    setText(entry.caption, caption);
  },

  gameOver(data) {
    const entry = this.cards.get(data.game);
    if (entry) {
      entry.finished = true;
      entry.card.classList.add("finished");
      setText(entry.caption, "Final: " + data.result);
    }
    const item = document.createElement("li");
    item.value = data.game + 1;
    item.textContent = data.black + " – " + data.white + ": " + data.result + (data.forfeit ? " (" + data.forfeit + ")" : "");
    document.getElementById("watch-results").appendChild(item);
    this.standings(data.standings);
  },

  standings(s) {
    const bar = document.getElementById("watch-bar");
    bar.style.width = (s.total ? (100 * s.done) / s.total : 0) + "%";
    bar.setAttribute("data-done", String(s.done));
    bar.setAttribute("data-total", String(s.total));
    setText(document.getElementById("watch-status"), s.done + " of " + s.total + " games played");

    const table = document.getElementById("watch-table");
    table.textContent = "";
    const head = table.insertRow();
    const headings = ["#", "Engine"].concat(s.rows.map((r) => r.id), ["Points", "Games", "W-D-L", "Discs", "Elo (95%)"]);
    for (const text of headings) {
      const th = document.createElement("th");
      th.textContent = text;
      head.appendChild(th);
    }
    s.rows.forEach((row, rank) => {
      const tr = table.insertRow();
      tr.setAttribute("data-engine", row.id);
      const cell = (text, cls) => {
        const td = tr.insertCell();
        td.textContent = text;
        if (cls) td.className = cls;
        return td;
      };
      cell(String(rank + 1));
      cell(row.id + (row.name && row.name !== row.id ? " (" + row.name + ")" : ""), "name");
      for (const score of row.against) {
        cell(score === null ? "·" : score.games === 0 ? "" : score.points + "/" + score.games);
      }
      const t = row.total;
      cell(String(t.points));
      cell(String(t.games)).setAttribute("data-games", String(t.games));
      cell(t.wins + "-" + t.draws + "-" + t.losses);
      cell(t.discs_for + "-" + t.discs_against);
      cell(eloText(row.elo));
    });

    const forfeits = document.getElementById("watch-forfeits");
    forfeits.textContent = "";
    for (const f of s.forfeits) {
      const item = document.createElement("li");
      item.textContent = "Game " + (f.game + 1) + ": " + f.text;
      forfeits.appendChild(item);
    }
  },
};

// "+35 (-20 .. +90)"; a score of all or nothing has an infinite estimate,
// which the server sends as the text "+inf" or "-inf".  Too few games, or
// no spread in them, give no interval and say so.
function eloText(elo) {
  if (!elo) return "";
  const number = (v) => (typeof v === "string" ? v : (v >= 0 ? "+" : "") + Math.round(v));
  if (elo.no_interval) return number(elo.elo) + " (no interval: " + elo.no_interval + ")";
  return number(elo.elo) + " (" + number(elo.low) + " .. " + number(elo.high) + ")";
}
