// The Play page: a person against an engine.  The game can be walked
// through (move list, buttons, arrow keys); from an earlier position where
// the person is to move, a move plays on from there.  An engine that gives
// values shows hints on the legal squares and draws the evaluation graph.
"use strict";

const Play = {
  game: null,
  busy: false,
  view: 0,          // the position shown: 0 the start, k after move k
  hints: null,      // {position, engine, values: {square: {value, exact}}}
  hintsAsked: "",

  init() {
    this.board = new BoardView(document.getElementById("play-board"), (square) => this.move(square), "your board");
    this.board.draw({ board: START_BOARD });
    this.walker = new GameWalker("play", (k) => { this.view = k; this.draw(); });
    this.graph = new ValueGraph(document.getElementById("play-graph-box"), (k) => this.walker.go(k),
                                { label: "evaluation of each position, for black", describe: describeValue });
    this.evaluations = new Evaluations();
    document.getElementById("play-new").addEventListener("click", () => this.start());
    document.getElementById("play-undo").addEventListener("click", () => this.undo());
    for (const id of ["play-hints", "play-graph", "play-analysis"]) {
      document.getElementById(id).addEventListener("change", () => this.draw());
    }
  },

  async request(method, path, body) {
    if (this.busy) return null;
    this.busy = true;
    document.body.setAttribute("data-busy", "");
    const error = document.getElementById("play-error");
    setText(error, "");
    const before = this.game ? this.game.moves.length : 0;
    if (this.game) setText(document.getElementById("play-status"), this.game.engine.id + " is thinking…");
    let game = null;
    try {
      game = await api(method, path, body);
      this.show(game, path.endsWith("/undo") || path.endsWith("/back") ? game.moves.length : before);
    } catch (e) {
      setText(error, e.message);
      if (this.game) this.show(this.game, this.game.moves.length);
    } finally {
      this.busy = false;
      document.body.removeAttribute("data-busy");
    }
    return game;
  },

  start() {
    this.game = null;
    const engine = document.getElementById("play-engine").value;
    const colour = document.getElementById("play-colour").value;
    this.request("POST", "/api/play", { engine: engine, colour: colour });
  },

  async move(square) {
    if (!this.game || this.busy) return;
    if (this.view < this.game.moves.length) {
      // Play on from the position shown: the later moves are taken back.
      const back = await this.request("POST", "/api/play/" + this.game.id + "/back", { moves: this.view });
      if (!back) return;
    }
    this.request("POST", "/api/play/" + this.game.id + "/move", { square: square });
  },

  undo() {
    if (!this.game) return;
    this.request("POST", "/api/play/" + this.game.id + "/undo");
  },

  // Whose side a colour is, in the person's terms.
  who(colour) {
    return colour === this.game.human ? "you" : this.game.engine.id;
  },

  // The position after k moves.
  position(k) {
    return k === 0 ? this.game.start : this.game.steps[k - 1];
  },

  // Shows `game` at its latest position; the moves from index `since` on are new.
  show(game, since) {
    this.game = game;
    this.view = game.moves.length;
    const moves = game.moves;
    this.walker.set(moves, this.view);
    setText(document.getElementById("play-name-black"), game.human === "black" ? "you" : game.engine.id);
    setText(document.getElementById("play-name-white"), game.human === "white" ? "you" : game.engine.id);

    // New passes, once each, in the person's terms.
    const passes = [];
    for (let i = since; i < moves.length; i++) {
      if (moves[i].square !== "pass") continue;
      passes.push(moves[i].by === "human" ? "You had no legal move and passed."
                                          : game.engine.id + " had no legal move and passed: you move again.");
    }
    // At the end, the end itself: a pass on the way there is no news.
    setText(document.getElementById("play-announce"), game.over ? this.ending() : passes.join(" "));

    let engineMove = null;
    for (let i = moves.length - 1; i >= 0; i--) {
      if (moves[i].by === "engine" && moves[i].square !== "pass") { engineMove = moves[i]; break; }
    }
    setText(document.getElementById("play-remark"), engineMove && engineMove.remark ? engineMove.remark : "—");
    let score = "—";
    if (game.over) {
      // The final count, whatever the engine said of its last position.
      const own = game.human === "black" ? "white" : "black";
      score = game.engine.id + ": " + signed(game.score[own] - game.score[game.human], 0) +
              " discs for " + game.engine.id + ", the final count";
    } else if (engineMove && engineMove.value !== undefined) {
      score = game.engine.id + ": " + signed(engineMove.value) + " discs for " + game.engine.id;
    } else if (engineMove && engineMove.score !== undefined && game.engine.values) {
      score = game.engine.id + ": " + signed(engineMove.score) + " for " + game.engine.id;
    }
    setText(document.getElementById("play-score"), score);

    document.getElementById("play-undo").disabled =
        game.over && !!game.forfeit || !moves.some((m) => m.by === "human" && m.square !== "pass");
    const end = document.getElementById("play-end");
    end.hidden = !game.over;
    if (game.over) {
      setText(document.getElementById("play-result"), this.result());
      setText(document.getElementById("play-transcript"), game.transcript);
      linkDownload(document.getElementById("play-ggf"), "/api/play/" + game.id + "/ggf").catch((e) =>
        setText(document.getElementById("play-error"), e.message));
    }
    this.draw();
  },

  // How the game ended: "Kite has no disc left: the game is over."
  ending() {
    const g = this.game;
    if (g.forfeit) return g.forfeit + ": the game is over.";
    const p = this.position(g.moves.length);
    for (const colour of ["black", "white"]) {
      if (p.discs[colour] === 0) return (colour === g.human ? "You have" : g.engine.id + " has") + " no disc left: the game is over.";
    }
    if (p.discs.black + p.discs.white === 64) return "The board is full: the game is over.";
    return "Neither side has a legal move: the game is over.";
  },

  // "You win 40–24", "Kite wins 40–24: you ... forfeit", "Draw 32–32".
  result() {
    const g = this.game;
    const mine = g.score[g.human];
    const theirs = g.score[g.human === "black" ? "white" : "black"];
    let text = g.winner === null ? "Draw " + mine + "–" + theirs
             : g.winner === g.human ? "You win " + mine + "–" + theirs
             : g.engine.id + " wins " + theirs + "–" + mine;
    if (g.forfeit) text += " (" + g.forfeit + ")";
    return text;
  },

  analysisEngine() {
    return document.getElementById("play-analysis").value;
  },

  // Draws the position shown, its hints and the graph.
  draw() {
    const game = this.game;
    if (!game) return;
    const k = this.view;
    const p = this.position(k);
    const move = k > 0 ? game.moves[k - 1] : null;
    const placed = move && move.square !== "pass";
    const latest = k === game.moves.length;
    // The person may move in the position shown, the latest or an earlier one.
    const yours = !game.forfeit && !p.over && p.to_move === game.human && p.legal.length > 0;
    const wantHints = yours && document.getElementById("play-hints").checked && this.analysisEngine();
    const hints = wantHints && this.hints && this.hints.position === p.position && this.hints.engine === this.analysisEngine()
        ? this.hints.values : null;
    this.board.draw({
      board: p.board,
      legal: yours ? p.legal : [],
      last: placed ? move.square : null,
      flips: placed ? move.flips : [],
      values: hints,
    });
    setText(document.getElementById("play-count-black"), p.discs.black);
    setText(document.getElementById("play-count-white"), p.discs.white);
    setText(document.getElementById("play-discs"),
            "black (" + this.who("black") + ") " + p.discs.black + ", white (" + this.who("white") + ") " + p.discs.white);
    setText(document.getElementById("play-where"),
            k === 0 ? "start" : "move " + k + " of " + game.moves.length + ": " + move.colour + " " + move.square);

    let status;
    if (!latest) {
      status = yours ? "Move " + k + ": play a legal square to go on from here (the later moves are taken back)"
                     : "Move " + k + " of " + game.moves.length + " (" + this.who(p.to_move) + " to move)";
    } else if (game.over) {
      status = "Game over: " + this.result();
    } else if (yours) {
      status = "Your move (" + game.human + ") against " + game.engine.id;
    } else {
      status = game.engine.id + " to move";
    }
    setText(document.getElementById("play-status"), status);

    if (wantHints && !hints) this.askHints(p.position);
    setText(document.getElementById("play-hint-note"),
            wantHints ? (hints ? "Values in discs for you from " + this.hints.engine + "; ! marks an exact value (solved to the end)."
                               : this.analysisEngine() + " is valuing your moves…") : "");
    this.drawGraph();
  },

  async askHints(position) {
    const engine = this.analysisEngine();
    const key = engine + " " + position;
    if (this.hintsAsked === key) return;
    this.hintsAsked = key;
    try {
      const found = await fetchHints(engine, position);
      this.hints = { position: position, engine: engine, values: found.values, seconds: found.seconds };
      document.body.setAttribute("data-hints", position);
    } catch (e) {
      // Not asked again for this position: no values shown.
      this.hints = { position: position, engine: engine, values: {} };
      setText(document.getElementById("play-error"), e.message);
    } finally {
      this.hintsAsked = "";
    }
    this.draw();
  },

  drawGraph() {
    const box = document.getElementById("play-graph-box");
    const engine = this.analysisEngine();
    const on = document.getElementById("play-graph").checked && !!engine;
    box.hidden = !on;
    setText(document.getElementById("play-graph-note"),
            on ? "Evaluation by " + engine + " after each move, in discs: above the line good for black, below for white." : "");
    if (!on || !this.game) return;
    const positions = [this.game.start.position].concat(this.game.steps.map((s) => s.position));
    this.graph.draw(this.evaluations.points(positions), this.view, positions.length);
    this.evaluations.fill(engine, positions, () => {
      if (this.game) this.drawGraph();
    }, (message) => setText(document.getElementById("play-error"), message));
  },
};
