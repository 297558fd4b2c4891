// The Play page: a person against an engine.
"use strict";

const Play = {
  game: null,
  busy: false,

  init() {
    this.board = new BoardView(document.getElementById("play-board"), (square) => this.move(square));
    this.board.draw({ board: "-".repeat(27) + "OX------XO" + "-".repeat(27) });
    document.getElementById("play-new").addEventListener("click", () => this.start());
    document.getElementById("play-undo").addEventListener("click", () => this.undo());
  },

  async request(method, path, body) {
    if (this.busy) return;
    this.busy = true;
    document.body.setAttribute("data-busy", "");
    const error = document.getElementById("play-error");
    setText(error, "");
    const before = this.game ? this.game.moves.length : 0;
    if (this.game) setText(document.getElementById("play-status"), this.game.engine.id + " is thinking…");
    try {
      const game = await api(method, path, body);
      this.show(game, method === "POST" && path.endsWith("/undo") ? game.moves.length : before);
    } catch (e) {
      setText(error, e.message);
      if (this.game) this.show(this.game, this.game.moves.length);
    } finally {
      this.busy = false;
      document.body.removeAttribute("data-busy");
    }
  },

  start() {
    this.game = null;
    const engine = document.getElementById("play-engine").value;
    const colour = document.getElementById("play-colour").value;
    this.request("POST", "/api/play", { engine: engine, colour: colour });
  },

  move(square) {
    if (!this.game || this.game.over) return;
    this.request("POST", "/api/play/" + this.game.id + "/move", { square: square });
  },

  undo() {
    if (!this.game) return;
    this.request("POST", "/api/play/" + this.game.id + "/undo");
  },

  // Shows `game`; the moves from index `since` on are new.
  show(game, since) {
    this.game = game;
    const moves = game.moves;
    const last = moves.length ? moves[moves.length - 1] : null;
    // The last move that put a disc down, and the discs it turned.
    let placed = null;
    for (let i = moves.length - 1; i >= 0; i--) {
      if (moves[i].square !== "pass") { placed = moves[i]; break; }
    }
    const yourTurn = !game.over && game.to_move === game.human;
    this.board.draw({
      board: game.board,
      legal: yourTurn ? game.legal : [],
      last: placed ? placed.square : null,
      flips: placed ? placed.flips : [],
    });

    // Passes since the person's last request are announced.
    const passes = [];
    for (let i = since; i < moves.length; i++) {
      if (moves[i].square === "pass") {
        passes.push(moves[i].by === "human" ? "You have no legal move: you pass."
                                            : capitalised(moves[i].colour) + " (" + game.engine.id + ") has no legal move and passes.");
      }
    }
    setText(document.getElementById("play-announce"), passes.join(" "));

    let engineMove = null;
    for (let i = moves.length - 1; i >= 0; i--) {
      if (moves[i].by === "engine" && moves[i].square !== "pass") { engineMove = moves[i]; break; }
    }
    setText(document.getElementById("play-remark"), engineMove && engineMove.remark ? engineMove.remark : "—");
    setText(document.getElementById("play-score"),
            engineMove && engineMove.score !== undefined ? engineMove.score.toFixed(2) : "—");
    setText(document.getElementById("play-discs"),
            "black " + game.discs.black + ", white " + game.discs.white);

    let status;
    if (game.over) {
      status = "Game over: " + game.result + (game.forfeit ? " (" + game.forfeit + ")" : "");
    } else if (yourTurn) {
      status = "Your move (" + game.human + ") against " + game.engine.id;
    } else {
      status = game.engine.id + " to move";
    }
    setText(document.getElementById("play-status"), status);

    const list = document.getElementById("play-moves");
    list.textContent = "";
    for (const move of moves) {
      const item = document.createElement("li");
      item.textContent = (move.colour === "black" ? "● " : "○ ") + move.square;
      list.appendChild(item);
    }
    list.scrollTop = list.scrollHeight;

    document.getElementById("play-undo").disabled =
        game.over && !!game.forfeit || !moves.some((m) => m.by === "human" && m.square !== "pass");
    const end = document.getElementById("play-end");
    end.hidden = !game.over;
    if (game.over) {
      setText(document.getElementById("play-result"), game.result + (game.forfeit ? " — " + game.forfeit : ""));
      setText(document.getElementById("play-transcript"), game.transcript);
      document.getElementById("play-ggf").href = "/api/play/" + game.id + "/ggf";
    }
  },
};
