// Graphs in SVG: the evaluation of each position of a game (from black's
// side: up is good for black) and the Elo estimate of a match with its
// interval.  Each point is a <circle data-index> a person can click.
"use strict";

class ValueGraph {
  // onPoint(index) when point `index` is clicked.
  constructor(container, onPoint, options) {
    this.onPoint = onPoint || null;
    this.options = options || {};
    this.svg = svgElement("svg", { viewBox: "0 0 300 100", class: "graph", preserveAspectRatio: "none",
                                   role: "img", "aria-label": this.options.label || "graph" });
    container.textContent = "";
    container.appendChild(this.svg);
  }

  // points: [{value: number|null, low, high}], current: the index shown.
  draw(points, current, count) {
    const svg = this.svg;
    svg.textContent = "";
    const n = Math.max(count || points.length, 2);
    let scale = this.options.minScale || 8;
    for (const p of points) {
      for (const v of p ? [p.value, p.low, p.high] : []) {
        if (typeof v === "number" && isFinite(v)) scale = Math.max(scale, Math.abs(v));
      }
    }
    scale = Math.min(scale, this.options.maxScale || 64);
    const x = (i) => 6 + (288 * i) / (n - 1);
    const y = (v) => 50 - (44 * Math.max(-scale, Math.min(scale, v))) / scale;
    svg.appendChild(svgElement("rect", { x: 0, y: 0, width: 300, height: 50, class: "graph-black" }));
    svg.appendChild(svgElement("rect", { x: 0, y: 50, width: 300, height: 50, class: "graph-white" }));
    svg.appendChild(svgElement("line", { x1: 0, y1: 50, x2: 300, y2: 50, class: "graph-axis" }));
    const top = svgElement("text", { x: 2, y: 9, class: "graph-label" });
    top.textContent = this.options.top ? this.options.top(scale) : "+" + Math.round(scale);
    const bottom = svgElement("text", { x: 2, y: 97, class: "graph-label" });
    bottom.textContent = this.options.bottom ? this.options.bottom(scale) : "−" + Math.round(scale);
    svg.appendChild(top);
    svg.appendChild(bottom);
    if (current !== undefined && current !== null) {
      svg.appendChild(svgElement("line", { x1: x(current), y1: 0, x2: x(current), y2: 100, class: "graph-current" }));
    }
    // The interval as a band.
    const band = [];
    points.forEach((p, i) => { if (p && typeof p.low === "number" && typeof p.high === "number") band.push([i, p.low, p.high]); });
    if (band.length > 1) {
      const upper = band.map(([i, , high]) => x(i) + "," + y(high));
      const lower = band.slice().reverse().map(([i, low]) => x(i) + "," + y(low));
      svg.appendChild(svgElement("polygon", { points: upper.concat(lower).join(" "), class: "graph-band" }));
    }
    // "+inf" and "-inf" (an Elo estimate of all or nothing) at the edges.
    const finite = (v) => (typeof v === "number" ? v : v === "+inf" ? scale : v === "-inf" ? -scale : null);
    let path = "";
    points.forEach((p, i) => {
      if (!p || finite(p.value) === null) return;
      path += (path ? " L" : "M") + x(i) + "," + y(finite(p.value));
    });
    if (path) svg.appendChild(svgElement("path", { d: path, class: "graph-line" }));
    points.forEach((p, i) => {
      if (!p || finite(p.value) === null) return;
      const value = finite(p.value);
      const dot = svgElement("circle", { cx: x(i), cy: y(value), r: 2.2, class: "graph-point" + (i === current ? " current" : ""),
                                         "data-index": String(i), "data-value": String(p.value) });
      const title = svgElement("title", {});
      title.textContent = this.options.describe ? this.options.describe(p, i) : String(p.value);
      dot.appendChild(title);
      if (this.onPoint) dot.addEventListener("click", () => this.onPoint(i));
      svg.appendChild(dot);
    });
  }
}

// A game's values for black, asked of the chosen engine position by
// position and kept by position text, so that each is asked once.
class Evaluations {
  constructor() {
    this.engine = "";
    this.known = new Map();  // position text -> {black, exact}
    this.asking = null;
  }

  // Fills in the values of `positions` (texts) not known yet; calls
  // `done` when some arrived.  An error is reported through `failed`.
  async fill(engine, positions, done, failed) {
    if (engine !== this.engine) {
      this.engine = engine;
      this.known.clear();
    }
    const missing = Array.from(new Set(positions.filter((p) => !this.known.has(p))));
    if (!engine || !missing.length || this.asking) return;
    this.asking = missing;
    try {
      for (let i = 0; i < missing.length; i += 20) {
        const chunk = missing.slice(i, i + 20);
        const answer = await api("POST", "/api/evaluate", { engine: engine, positions: chunk });
        if (engine !== this.engine) return;
        chunk.forEach((p, k) => this.known.set(p, answer.values[k]));
        done();
      }
    } catch (e) {
      // Not asked again: the graph shows a gap there.
      for (const p of missing) if (!this.known.has(p)) this.known.set(p, { black: null, exact: false });
      if (failed) failed(e.message);
    } finally {
      this.asking = null;
    }
    // Positions added meanwhile.
    if (positions.some((p) => !this.known.has(p))) this.fill(engine, positions, done, failed);
  }

  points(positions) {
    return positions.map((p) => {
      const v = this.known.get(p);
      return v ? { value: v.black, exact: v.exact } : null;
    });
  }
}

// "+4.5 for black (exact)" for a graph's point.
function describeValue(point, index) {
  if (!point || point.value === null) return "after move " + index + ": no value";
  const v = point.value;
  const side = v > 0 ? " for black" : v < 0 ? " for white" : "";
  return "after move " + index + ": " + Math.abs(v).toFixed(2) + " discs" + side + (point.exact ? " (exact)" : "");
}
