// The Replay page: a GGF record, the host's .txt record or a transcript,
// walked through move by move; any position can be sent to an engine for
// its move or its hints, and an engine that gives values draws the graph.
"use strict";

const Replay = {
  record: null,
  view: 0,
  hints: null,

  init() {
    this.board = new BoardView(document.getElementById("replay-board"), null, "replayed board");
    this.board.draw({ board: "-".repeat(64) });
    this.walker = new GameWalker("replay", (k) => { this.view = k; this.show(); });
    this.graph = new ValueGraph(document.getElementById("replay-graph-box"), (k) => this.walker.go(k),
                                { label: "evaluation of each position, for black", describe: describeValue });
    this.evaluations = new Evaluations();
    document.getElementById("replay-file").addEventListener("change", (e) => {
      const file = e.target.files[0];
      if (!file) return;
      const reader = new FileReader();
      reader.onload = () => {
        document.getElementById("replay-text").value = reader.result;
        this.open(reader.result);
      };
      reader.readAsText(file);
    });
    document.getElementById("replay-open").addEventListener("click", () =>
      this.open(document.getElementById("replay-text").value));
    document.getElementById("replay-think").addEventListener("click", () => this.think());
    for (const id of ["replay-hints", "replay-graph", "replay-analysis"]) {
      document.getElementById(id).addEventListener("change", () => this.show());
    }
  },

  // Opens a record's text; `title` says where it came from.
  async open(text, title) {
    const error = document.getElementById("replay-error");
    setText(error, "");
    try {
      this.record = await api("POST", "/api/replay", { record: text });
    } catch (e) {
      setText(error, e.message);
      return;
    }
    const r = this.record;
    const p = r.properties;
    const names = (r.black || "?") + " (black) – " + (r.white || "?") + " (white)";
    setText(document.getElementById("replay-players"),
            (title ? title + ": " : "") + names + (p.PC ? ", " + p.PC : "") +
            (r.format === "transcript" ? " — a transcript" : ""));
    setText(document.getElementById("replay-result"), "Result: " + r.result);
    this.hints = null;
    this.walker.set(r.steps.map((s) => s.move), 0);
    this.view = 0;
    document.body.setAttribute("data-replay", String(r.steps.length));
    this.show();
  },

  position(k) {
    return k === 0 ? this.record.start : this.record.steps[k - 1];
  },

  show(suggested) {
    if (!this.record) return;
    const k = this.view;
    const position = this.position(k);
    const move = k > 0 ? this.record.steps[k - 1].move : null;
    const placed = move && move.square !== "pass";
    const engine = document.getElementById("replay-analysis").value;
    const wantHints = document.getElementById("replay-hints").checked && engine && !position.over;
    const hints = wantHints && this.hints && this.hints.position === position.position && this.hints.engine === engine
        ? this.hints.values : null;
    this.board.draw({ board: position.board, legal: position.legal, last: placed ? move.square : null,
                      flips: placed ? move.flips : [], hint: suggested || null, values: hints });
    setText(document.getElementById("replay-count-black"), position.discs.black);
    setText(document.getElementById("replay-count-white"), position.discs.white);
    const where = k === 0 ? "Start position" : "Move " + k + " of " + this.record.steps.length + ": " + move.colour + " " + move.square;
    setText(document.getElementById("replay-move"), where);
    setText(document.getElementById("replay-where"), k === 0 ? "start" : "move " + k + " of " + this.record.steps.length);
    setText(document.getElementById("replay-discs"),
            "black " + position.discs.black + ", white " + position.discs.white +
            (position.over ? " — game over" : " — " + position.to_move + " to move"));
    document.getElementById("replay-think").disabled = position.over;
    if (!suggested) {
      const answer = document.getElementById("replay-answer");
      setText(answer, "");
      answer.removeAttribute("data-square");
    }
    if (wantHints && !hints) this.askHints(engine, position.position);
    this.drawGraph();
  },

  async askHints(engine, position) {
    const key = engine + " " + position;
    if (this.hintsAsked === key) return;
    this.hintsAsked = key;
    try {
      const found = await fetchHints(engine, position);
      this.hints = { position: position, engine: engine, values: found.values };
    } catch (e) {
      // Not asked again for this position: no values shown.
      this.hints = { position: position, engine: engine, values: {} };
      setText(document.getElementById("replay-error"), e.message);
    } finally {
      this.hintsAsked = "";
    }
    this.show();
  },

  drawGraph() {
    const engine = document.getElementById("replay-analysis").value;
    const on = document.getElementById("replay-graph").checked && !!engine;
    document.getElementById("replay-graph-box").hidden = !on;
    setText(document.getElementById("replay-graph-note"),
            on ? "Evaluation by " + engine + " after each move, in discs: above the line good for black, below for white." : "");
    if (!on) return;
    const positions = [this.record.start.position].concat(this.record.steps.map((s) => s.position));
    this.graph.draw(this.evaluations.points(positions), this.view, positions.length);
    this.evaluations.fill(engine, positions, () => this.drawGraph(),
                          (message) => setText(document.getElementById("replay-error"), message));
  },

  async think() {
    if (!this.record) return;
    const position = this.position(this.view);
    const engine = document.getElementById("replay-engine").value;
    const answer = document.getElementById("replay-answer");
    setText(answer, engine + " is thinking…");
    try {
      const a = await api("POST", "/api/think", { engine: engine, position: position.position });
      this.show(a.square);
      let text = (a.passed ? capitalised(a.passed) + " passes; " : "") + a.engine + " plays " + a.side + " " + a.square;
      if (a.remark) text += " — “" + a.remark + "”";
      if (a.score !== null && engineGivesValues(a.engine)) text += ", " + signed(a.score) + " discs for " + a.side;
      setText(answer, text);
      answer.setAttribute("data-square", a.square);
    } catch (e) {
      setText(answer, e.message);
    }
  },
};
