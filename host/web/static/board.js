// The board drawn in SVG.  Squares are named a1..h8, a1 at the top left.
// Each square is a <g data-square="f5" data-disc="black|white|" data-legal>,
// so that people click it and tests can read it.
"use strict";

const SVG_NS = "http://www.w3.org/2000/svg";
const COLUMNS = "abcdefgh";

function squareName(index) {
  return COLUMNS[index % 8] + String(Math.floor(index / 8) + 1);
}

function svgElement(name, attributes) {
  const element = document.createElementNS(SVG_NS, name);
  for (const key in attributes) element.setAttribute(key, attributes[key]);
  return element;
}

class BoardView {
  // onSquare(name) is called when a marked (legal) square is clicked.
  constructor(container, onSquare) {
    this.onSquare = onSquare || null;
    this.svg = svgElement("svg", { viewBox: "-0.5 -0.5 9 9", class: "board", role: "img" });
    this.squares = [];
    for (let i = 0; i < 8; i++) {
      const column = svgElement("text", { x: i + 0.5, y: -0.25, class: "label" });
      column.textContent = COLUMNS[i];
      const row = svgElement("text", { x: -0.25, y: i + 0.5, class: "label" });
      row.textContent = String(i + 1);
      this.svg.appendChild(column);
      this.svg.appendChild(row);
    }
    for (let index = 0; index < 64; index++) {
      const name = squareName(index);
      const x = index % 8;
      const y = Math.floor(index / 8);
      const group = svgElement("g", { "data-square": name, "data-disc": "" });
      group.appendChild(svgElement("rect", { x: x, y: y, width: 1, height: 1, class: "square" }));
      group.addEventListener("click", () => {
        if (this.onSquare && group.hasAttribute("data-legal")) this.onSquare(name);
      });
      this.svg.appendChild(group);
      this.squares.push({ group: group, x: x, y: y, content: [] });
    }
    container.textContent = "";
    container.appendChild(this.svg);
  }

  // view: { board: 64 characters "-XO", legal: [names], last: name,
  //         flips: [names], hint: name }
  draw(view) {
    const legal = new Set(view.legal || []);
    const flips = new Set(view.flips || []);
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
      if (legal.has(name)) {
        square.group.setAttribute("data-legal", "");
        add(svgElement("circle", { cx: cx, cy: cy, r: 0.12, class: "legal-mark" }));
      } else {
        square.group.removeAttribute("data-legal");
      }
      if (disc) {
        const cls = "disc " + disc + (flips.has(name) ? " flipped" : "");
        add(svgElement("circle", { cx: cx, cy: cy, r: 0.4, class: cls }));
      }
      if (view.last === name) {
        add(svgElement("circle", { cx: cx, cy: cy, r: 0.08, class: "last-mark", "data-last": "" }));
      }
      if (view.hint === name) {
        add(svgElement("rect", { x: square.x + 0.08, y: square.y + 0.08, width: 0.84, height: 0.84, class: "hint" }));
      }
    }
  }
}
