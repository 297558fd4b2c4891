// The Watch page: a match or round robin among the build's engines, its
// games shown live through the engine service's event stream (the server's
// server-sent events, or the games played in this browser), at a pace a
// person can follow.  Stop ends the match and keeps the games played; each finished
// game opens in Replay and downloads as GGF.
"use strict";

const Watch = {
  source: null,  // the event stream followed: { close() }
  following: 0,  // counts the streams asked for: only the latest is shown
  run: null,
  cards: new Map(),  // game index -> { card, board, caption, graph, finished }
  values: new Map(), // game index -> its values so far, for black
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
    document.getElementById("watch-stop").addEventListener("click", () => this.stop());
    this.eloGraph = new ValueGraph(document.getElementById("watch-elo"), null, {
      label: "Elo estimate after each game, with its 95% interval", minScale: 100, maxScale: 800,
      describe: (p, i) => "after game " + (i + 1) + ": " + eloText(p.elo),
    });
    document.getElementById("watch-results").addEventListener("click", (e) => {
      const link = e.target.closest("a[data-replay]");
      if (!link) return;
      e.preventDefault();
      this.replay(parseInt(link.getAttribute("data-replay"), 10));
    });
    this.attach();
  },

  // A page loaded again (or a second one) follows the match being played,
  // or shows the last one.
  async attach() {
    try {
      const current = await api("GET", "/api/watch");
      if (current.id !== null && this.run === null) this.follow(current.id);
    } catch (e) {
      setText(document.getElementById("watch-error"), e.message);
    }
  },

  async start() {
    const error = document.getElementById("watch-error");
    setText(error, "");
    document.getElementById("watch-status").removeAttribute("data-finished");
    const engines = Array.from(document.querySelectorAll("#watch-engines input:checked")).map((c) => c.value);
    const games = parseInt(document.getElementById("watch-games").value, 10);
    const pace = parseInt(document.getElementById("watch-pace").value, 10);
    try {
      const run = await api("POST", "/api/watch", { engines: engines, games: games, pace_ms: pace });
      this.follow(run.id);
    } catch (e) {
      setText(error, e.message);
    }
  },

  async stop() {
    if (!this.run) return;
    document.getElementById("watch-stop").disabled = true;
    try {
      const status = document.getElementById("watch-status");
      setText(status, "Stopping…");
      await api("POST", "/api/watch/" + this.run + "/stop", {});
    } catch (e) {
      setText(document.getElementById("watch-error"), e.message);
    }
  },

  follow(id) {
    if (this.source) this.source.close();
    this.source = null;
    const following = ++this.following;
    this.run = id;
    this.cards.clear();
    this.values.clear();
    document.getElementById("watch-boards").textContent = "";
    document.getElementById("watch-results").textContent = "";
    document.getElementById("watch-stop").disabled = false;
    // A stream asked for before the latest is dropped unseen.
    const live = (handler) => (data) => {
      if (following === this.following) handler(data);
    };
    const handlers = {
      snapshot: live((data) => this.snapshot(data)),
      move: live((data) => this.moved(data)),
      game: live((data) => this.gameOver(data)),
      done: live((data) => this.matchOver(data)),
    };
    apiEvents("/api/watch/" + id + "/events", handlers).then((stream) => {
      if (following === this.following) this.source = stream;
      else stream.close();
    }, (e) => setText(document.getElementById("watch-error"), e.message));
  },

  matchOver(data) {
    if (this.source) this.source.close();
    this.standings(data.standings);
    this.list(data.games);
    for (const [game, entry] of this.cards) {
      if (!entry.finished) { entry.card.classList.add("finished"); setText(entry.caption, "Stopped: not played to the end"); }
    }
    setText(document.getElementById("watch-status"),
            (data.stopped ? "Stopped: " + data.standings.done + " of " + data.standings.total + " games played, kept below"
                          : "Finished: " + data.standings.total + " games") +
            " in " + data.seconds.toFixed(1) + " s" + (data.failure ? " — " + data.failure : ""));
    document.getElementById("watch-status").setAttribute("data-finished", "");
    document.getElementById("watch-stop").disabled = true;
  },

  snapshot(data) {
    this.games = data.games;
    this.jobs = Math.max(1, data.jobs);
    this.players = data.players;
    document.getElementById("watch-status").removeAttribute("data-finished");
    for (const game of Array.from(this.cards.keys())) this.removeCard(game);
    this.values.clear();
    this.list(data.games);
    for (const board of data.playing) {
      this.values.set(board.game, board.values.slice());
      this.moved(board);
    }
    this.standings(data.standings);
    this.elo(data.elo_history);
    if (data.finished) {
      setText(document.getElementById("watch-status"),
              (data.stopped ? "Stopped: " + data.standings.done + " games played" : "Finished: " + data.standings.total + " games"));
      document.getElementById("watch-status").setAttribute("data-finished", "");
      document.getElementById("watch-stop").disabled = true;
      if (this.source) this.source.close();
    }
  },

  // The games in their order, each with its state or result.
  list(games) {
    const list = document.getElementById("watch-results");
    list.textContent = "";
    games.forEach((game, i) => {
      const item = document.createElement("li");
      item.setAttribute("data-game", String(i));
      list.appendChild(item);
      this.listItem(i, game);
    });
  },

  listItem(i, game) {
    const item = document.querySelector("#watch-results li[data-game='" + i + "']");
    if (!item) return;
    this.games[i] = Object.assign(this.games[i] || {}, game);
    const g = this.games[i];
    item.textContent = "";
    item.setAttribute("data-state", g.state || "waiting");
    const text = g.black + " (black) – " + g.white + " (white): " +
                 (g.state === "over" ? g.result : g.state === "stopped" ? "stopped, not played" : g.state || "waiting");
    item.appendChild(document.createTextNode(text + (g.forfeit ? " (" + g.forfeit + ")" : "")));
    if (g.state === "over" && g.result !== "not played") {
      const open = document.createElement("a");
      open.href = "#replay";
      open.setAttribute("data-replay", String(i + 1));
      open.textContent = "replay";
      const ggf = document.createElement("a");
      ggf.setAttribute("download", "");
      ggf.textContent = "GGF";
      // The server's address, or in the browser a file made of the record.
      linkDownload(ggf, "/api/watch/" + this.run + "/games/" + (i + 1) + "/ggf").catch((e) =>
        setText(document.getElementById("watch-error"), e.message));
      item.appendChild(document.createTextNode(" — "));
      item.appendChild(open);
      item.appendChild(document.createTextNode(" · "));
      item.appendChild(ggf);
    }
  },

  // Opens finished game k (1, 2, ...) in Replay.
  async replay(k) {
    try {
      const { text } = await apiText("/api/watch/" + this.run + "/games/" + k + "/ggf");
      location.hash = "#replay";
      document.getElementById("replay-text").value = text;
      Replay.open(text, "Game " + k + " of the match");
    } catch (e) {
      setText(document.getElementById("watch-error"), e.message);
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
    const graphBox = document.createElement("div");
    graphBox.className = "graph-box small";
    const caption = document.createElement("p");
    card.appendChild(title);
    card.appendChild(holder);
    card.appendChild(caption);
    card.appendChild(graphBox);
    // In schedule order, whichever game moves first.
    const boards = document.getElementById("watch-boards");
    const later = Array.from(boards.children).find((c) => parseInt(c.getAttribute("data-game"), 10) > game);
    boards.insertBefore(card, later || null);
    const graph = players && players.graph;
    const label = graph ? graph.engine + "'s values of game " + (game + 1) + ", " + graph.unit + ", for black"
                        : "no values for game " + (game + 1);
    entry = { card: card, board: new BoardView(holder, null, "game " + (game + 1)), caption: caption, finished: false,
              graph: new ValueGraph(graphBox, null, { label: label, describe: valueIn(graph) }) };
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
    let caption = "● " + data.discs.black + "  ○ " + data.discs.white;
    if (move) caption = move.colour + " " + move.square + (move.remark ? " “" + move.remark + "”" : "") + " — " + caption;
    setText(entry.caption, caption);
    const values = this.values.get(data.game) || [];
    if (data.value !== undefined) values.push(data.value);
    this.values.set(data.game, values);
    entry.graph.draw(values.map((v) => ({ value: v })), values.length - 1, Math.max(values.length, 60));
    entry.card.setAttribute("data-moves", String(values.length));
    if (this.games[data.game] && this.games[data.game].state === "waiting") this.listItem(data.game, { state: "playing" });
  },

  gameOver(data) {
    const entry = this.cards.get(data.game);
    if (entry) {
      entry.finished = true;
      entry.card.classList.add("finished");
      setText(entry.caption, "Final: " + data.result);
    }
    this.listItem(data.game, { state: "over", result: data.result, forfeit: data.forfeit });
    this.standings(data.standings);
    if (data.elo_history) this.elo(data.elo_history);
  },

  // A match of two engines: the first one's Elo after each game.
  elo(history) {
    const section = document.getElementById("watch-elo-section");
    section.hidden = !history || !history.length || !this.players || this.players.length !== 2;
    if (section.hidden) return;
    setText(document.getElementById("watch-elo-title"),
            "Elo of " + this.players[0].id + " against " + this.players[1].id + " after each game (95% interval)");
    // An infinite estimate (all games won or lost) is drawn at the edge.
    const number = (v) => (typeof v === "number" || v === "+inf" || v === "-inf" ? v : null);
    this.eloGraph.draw(history.map((h) => (h ? { value: number(h.elo), low: number(h.low), high: number(h.high), elo: h } : null)),
                       history.length - 1, Math.max(history.length, 2));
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

// Describes a point of a game's graph in the unit of the engine drawn:
// Kite's discs, Ember's own evaluation.
function valueIn(graph) {
  if (!graph || graph.unit === "discs") return describeValue;
  return (point, index) => {
    if (!point || point.value === null) return "after move " + index + ": no value";
    const v = point.value;
    const side = v > 0 ? " for black" : v < 0 ? " for white" : "";
    return "after move " + index + ": " + Math.abs(v).toFixed(2) + side + " (" + graph.engine + "'s evaluation)";
  };
}

// "+35 (-20 .. +90)"; a score of all or nothing has an infinite estimate,
// which the server sends as the text "+inf" or "-inf".  Too few games, or
// no spread in them, give no interval and say so.
function eloText(elo) {
  if (!elo) return "";
  const number = (v) => (typeof v === "string" ? v : (v >= 0 ? "+" : "") + Math.round(v));
  if (elo.no_interval) return number(elo.elo) + " (no interval: " + elo.no_interval + ")";
  return number(elo.elo) + " (" + number(elo.low) + " .. " + number(elo.high) + ")";
}
