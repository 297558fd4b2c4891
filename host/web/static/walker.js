// Walking through a game: the move list as links (click: the position after
// that move), first / previous / next / last buttons and, on the page shown,
// the arrow keys (Home and End for the ends).  Position 0 is the start, k
// the one after move k.
"use strict";

class GameWalker {
  // `prefix` names the elements: <prefix>-moves (an <ol>), <prefix>-first,
  // -prev, -next, -last (buttons).  onShow(k) draws position k.
  constructor(prefix, onShow) {
    this.list = document.getElementById(prefix + "-moves");
    this.buttons = {};
    for (const name of ["first", "prev", "next", "last"]) {
      this.buttons[name] = document.getElementById(prefix + "-" + name);
    }
    this.onShow = onShow;
    this.count = 0;
    this.index = 0;
    this.buttons.first.addEventListener("click", () => this.go(0));
    this.buttons.prev.addEventListener("click", () => this.go(this.index - 1));
    this.buttons.next.addEventListener("click", () => this.go(this.index + 1));
    this.buttons.last.addEventListener("click", () => this.go(this.count));
    this.list.addEventListener("click", (e) => {
      const link = e.target.closest("a[data-index]");
      if (!link) return;
      e.preventDefault();
      this.go(parseInt(link.getAttribute("data-index"), 10));
    });
  }

  // moves: [{colour, square}], shown at position `index`.
  set(moves, index) {
    this.count = moves.length;
    this.list.textContent = "";
    moves.forEach((move, i) => {
      const item = document.createElement("li");
      const link = document.createElement("a");
      link.href = "#";
      link.setAttribute("data-index", String(i + 1));
      link.textContent = (move.colour === "black" ? "● " : "○ ") + move.square;
      link.setAttribute("aria-label", "move " + (i + 1) + ", " + move.colour + " " + move.square);
      item.appendChild(link);
      this.list.appendChild(item);
    });
    this.mark(index);
  }

  go(k) {
    if (k < 0 || k > this.count) return;
    this.mark(k);
    this.onShow(k);
  }

  mark(k) {
    this.index = k;
    this.list.querySelectorAll("a[data-index]").forEach((link) => {
      const current = parseInt(link.getAttribute("data-index"), 10) === k;
      link.classList.toggle("current", current);
      if (current) link.setAttribute("aria-current", "step"); else link.removeAttribute("aria-current");
    });
    this.buttons.first.disabled = this.buttons.prev.disabled = k <= 0;
    this.buttons.next.disabled = this.buttons.last.disabled = k >= this.count;
    // The list scrolls to the current move; the page itself stays put.
    const current = this.list.querySelector("a.current");
    if (current) {
      const top = current.offsetTop;  // the list is positioned: its own offsets
      if (top < this.list.scrollTop || top > this.list.scrollTop + this.list.clientHeight - current.offsetHeight) {
        this.list.scrollTop = Math.max(0, top - this.list.clientHeight / 2);
      }
    }
  }

  // The arrow keys of the page: true when used.
  key(e) {
    const moves = { ArrowLeft: this.index - 1, ArrowRight: this.index + 1, Home: 0, End: this.count };
    if (!(e.key in moves) || !this.count) return false;
    this.go(Math.max(0, Math.min(this.count, moves[e.key])));
    return true;
  }
}
