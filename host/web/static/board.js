// The board drawn in SVG.  Squares are named a1..h8, a1 at the top left.
// Each square is a <g data-square="f5" data-disc="black|white|" data-legal>
// with the role of a button and a name a screen reader says ("d3, empty,
// legal"), so that people click it or play it from the keyboard (the arrow
// keys move between the squares, Enter or Space plays) and tests can read it.
"use strict";

const SVG_NS = "http://www.w3.org/2000/svg";
const COLUMNS = "abcdefgh";
const START_BOARD = "-".repeat(27) + "OX------XO" + "-".repeat(27);

function squareName(index) {
  return COLUMNS[index % 8] + String(Math.floor(index / 8) + 1);
}

function svgElement(name, attributes) {
  const element = document.createElementNS(SVG_NS, name);
  for (const key in attributes) element.setAttribute(key, attributes[key]);
  return element;
}

// "+2.50", "−3.00", "0.00": a value in discs with its sign.
function signed(value, digits) {
  const text = Math.abs(value).toFixed(digits === undefined ? 2 : digits);
  return (value > 0 ? "+" : value < 0 ? "−" : "") + text;
}

class BoardView {
  // onSquare(name) is called when a marked (legal) square is played;
  // `label` names the board for a screen reader.
  constructor(container, onSquare, label) {
    this.onSquare = onSquare || null;
    this.svg = svgElement("svg", { viewBox: "-0.5 -0.5 9 9", class: "board", role: "group",
                                   "aria-label": label || "board" });
    this.squares = [];
    this.focused = 0;
    for (let i = 0; i < 8; i++) {
      const column = svgElement("text", { x: i + 0.5, y: -0.25, class: "label", "aria-hidden": "true" });
      column.textContent = COLUMNS[i];
      const row = svgElement("text", { x: -0.25, y: i + 0.5, class: "label", "aria-hidden": "true" });
      row.textContent = String(i + 1);
      this.svg.appendChild(column);
      this.svg.appendChild(row);
    }
    for (let index = 0; index < 64; index++) {
      const name = squareName(index);
      const x = index % 8;
      const y = Math.floor(index / 8);
      const group = svgElement("g", { "data-square": name, "data-disc": "" });
      if (this.onSquare) {
        group.setAttribute("role", "button");
        group.setAttribute("tabindex", index === 0 ? "0" : "-1");
        group.addEventListener("click", () => this.play(index));
        group.addEventListener("keydown", (e) => this.key(e, index));
        group.addEventListener("focus", () => { this.focused = index; });
      }
      group.appendChild(svgElement("rect", { x: x, y: y, width: 1, height: 1, class: "square" }));
      this.svg.appendChild(group);
      this.squares.push({ group: group, x: x, y: y, content: [] });
    }
    container.textContent = "";
    container.appendChild(this.svg);
  }

  play(index) {
    const group = this.squares[index].group;
    if (this.onSquare && group.hasAttribute("data-legal")) this.onSquare(squareName(index));
  }

  // Arrow keys between the squares (one tab stop for the whole board).
  key(e, index) {
    const steps = { ArrowLeft: -1, ArrowRight: 1, ArrowUp: -8, ArrowDown: 8 };
    if (e.key === "Enter" || e.key === " ") {
      e.preventDefault();
      this.play(index);
      return;
    }
    if (!(e.key in steps)) return;
    e.preventDefault();
    e.stopPropagation();
    const x = index % 8 + (steps[e.key] === -1 ? -1 : steps[e.key] === 1 ? 1 : 0);
    const y = Math.floor(index / 8) + (steps[e.key] === -8 ? -1 : steps[e.key] === 8 ? 1 : 0);
    if (x < 0 || x > 7 || y < 0 || y > 7) return;
    this.focus(8 * y + x);
  }

  focus(index) {
    this.squares[this.focused].group.setAttribute("tabindex", "-1");
    this.focused = index;
    this.squares[index].group.setAttribute("tabindex", "0");
    this.squares[index].group.focus();
  }

  // view: { board: 64 characters "-XO", legal: [names], last: name,
  //         flips: [names], hint: name, values: {name: {value, exact}} }
  draw(view) {
    const legal = new Set(view.legal || []);
    const flips = new Set(view.flips || []);
    const values = view.values || {};
    let best = null;
    for (const name in values) {
      if (values[name].value !== null && (best === null || values[name].value > best)) best = values[name].value;
    }
    for (let index = 0; index < 64; index++) {
      const square = this.squares[index];
      const name = squareName(index);
      for (const old of square.content) old.remove();
      square.content = [];
      const cx = square.x + 0.5;
      const cy = square.y + 0.5;
      const add = (element) => {
        square.group.appendChild(element);
        square.content.push(element);
      };
      const character = view.board ? view.board[index] : "-";
      const disc = character === "X" ? "black" : character === "O" ? "white" : "";
      square.group.setAttribute("data-disc", disc);
      square.group.querySelector("rect").setAttribute("class", "square" + (legal.has(name) ? " legal" : ""));
      const spoken = [name, disc || "empty"];
      if (legal.has(name)) {
        square.group.setAttribute("data-legal", "");
        // With a hint the value itself marks the square.
        add(svgElement("circle", { cx: cx, cy: cy, r: 0.17, class: "legal-mark" + (values[name] ? " under-value" : "") }));
        spoken.push("legal");
      } else {
        square.group.removeAttribute("data-legal");
      }
      if (disc) {
        const cls = "disc " + disc + (flips.has(name) ? " flipped" : "");
        add(svgElement("circle", { cx: cx, cy: cy, r: 0.42, class: cls }));
        if (flips.has(name)) {
          add(svgElement("circle", { cx: cx, cy: cy, r: 0.1, class: "flip-mark " + disc }));
          spoken.push("just turned");
        }
      }
      if (view.last === name) {
        add(svgElement("rect", { x: square.x + 0.04, y: square.y + 0.04, width: 0.92, height: 0.92,
                                 class: "last-mark", "data-last": "" }));
        spoken.push("last move");
      }
      const value = values[name];
      if (value) {
        const text = value.value === null ? "?" : signed(value.value, Math.abs(value.value) >= 10 ? 0 : 1);
        const cls = "hint-value" + (value.exact ? " exact" : "") + (value.value !== null && value.value === best ? " best" : "");
        const label = svgElement("text", { x: cx, y: cy, class: cls, "data-value": value.value === null ? "" : String(value.value) });
        label.textContent = text + (value.exact ? "!" : "");
        add(label);
        spoken.push("value " + (value.value === null ? "unknown" : signed(value.value)) + (value.exact ? " exact" : ""));
      }
      if (view.hint === name) {
        add(svgElement("rect", { x: square.x + 0.08, y: square.y + 0.08, width: 0.84, height: 0.84, class: "hint" }));
        spoken.push("suggested");
      }
      square.group.setAttribute("aria-label", spoken.join(", "));
    }
  }
}
