// The Replay page: a GGF record stepped through with a slider; any position
// can be sent to an engine for its move.
"use strict";

const Replay = {
  record: null,

  init() {
    this.board = new BoardView(document.getElementById("replay-board"), null);
    this.board.draw({ board: "-".repeat(64) });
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
    document.getElementById("replay-slider").addEventListener("input", () => this.show());
    document.getElementById("replay-think").addEventListener("click", () => this.think());
  },

  async open(text) {
    const error = document.getElementById("replay-error");
    setText(error, "");
    try {
      this.record = await api("POST", "/api/replay", { ggf: text });
    } catch (e) {
      setText(error, e.message);
      return;
    }
    const p = this.record.properties;
    setText(document.getElementById("replay-players"),
            (p.PB || "?") + " (black) – " + (p.PW || "?") + " (white)" + (p.RE ? ", result " + p.RE : "") +
            (p.PC ? ", " + p.PC : ""));
    const slider = document.getElementById("replay-slider");
    slider.max = String(this.record.steps.length);
    slider.value = "0";
    slider.disabled = false;
    this.show();
  },

  // The position at the slider: 0 is the start, k the one after move k.
  current() {
    const k = parseInt(document.getElementById("replay-slider").value, 10);
    return { k: k, position: k === 0 ? this.record.start : this.record.steps[k - 1] };
  },

  show(hint) {
    if (!this.record) return;
    const { k, position } = this.current();
    const move = k > 0 ? this.record.steps[k - 1].move : null;
    const placed = move && move.square !== "pass";
    this.board.draw({ board: position.board, legal: position.legal, last: placed ? move.square : null,
                      flips: placed ? move.flips : [], hint: hint || null });
    setText(document.getElementById("replay-move"),
            k === 0 ? "Start position" : "Move " + k + " of " + this.record.steps.length + ": " + move.colour + " " + move.square);
    setText(document.getElementById("replay-discs"),
            "black " + position.discs.black + ", white " + position.discs.white +
            (position.over ? " — game over" : " — " + position.to_move + " to move"));
    document.getElementById("replay-think").disabled = position.over;
    if (!hint) setText(document.getElementById("replay-answer"), "");
  },

  async think() {
    if (!this.record) return;
    const { position } = this.current();
    const engine = document.getElementById("replay-engine").value;
    const answer = document.getElementById("replay-answer");
    setText(answer, engine + " is thinking…");
    try {
      const a = await api("POST", "/api/think", { engine: engine, position: position.position });
      this.show(a.square);
      let text = (a.passed ? capitalised(a.passed) + " passes; " : "") + a.engine + " plays " + a.side + " " + a.square;
      if (a.remark) text += " — “" + a.remark + "”";
      if (a.score !== null) text += ", score " + a.score.toFixed(2);
      setText(answer, text);
      answer.setAttribute("data-square", a.square);
    } catch (e) {
      setText(answer, e.message);
    }
  },
};
