// Hints and graph values from an engine's answers, as the host computes them
// (host/analysis/move_values.cpp, position_value.cpp; each engine's value as
// host/plugins/plugin_values.cpp reads it), for the page's own back end.
import { discs, emptySquares, gameOver, legalMoves, mustPass, opponent, play, squareName } from "./rules.js";

// The engines' thresholds, as the host takes them from their headers:
// Kite solves from 10 empties on (kite/kite_search_rules.h), Ember from 54
// discs (ember/ember_think.h); Ember's state codes (ember/ember_search.h).
const KITE_ENDGAME_EMPTIES = 10;
const EMBER_ENDGAME_DISCS = 54;
const EMBER_WIN_BASE = 9935;
const EMBER_DRAW = -9936;
const EMBER_LOSS_BASE = 9999;
const POINTS_PER_DISC = 100;

// How an engine's answer carries its value: "score" (Kite's), "state"
// (Ember's remark) or null (no value); and from how many empties it is exact.
export function valueReport(engineName, engineInterface) {
  if (engineInterface === "Rvs" && engineName === "ムーノ") return { carrier: "score", exactEmpties: KITE_ENDGAME_EMPTIES };
  if (engineInterface === "zug" && engineName === "灯火") return { carrier: "state", exactEmpties: 64 - EMBER_ENDGAME_DISCS };
  return { carrier: null, exactEmpties: -1 };
}

export function emberStateValue(remark) {
  const m = /^STATE\(([+-]?\d+)\)$/.exec(remark);
  if (!m) return null;
  const state = parseInt(m[1], 10);
  if (state === EMBER_DRAW) return 0;
  if (state > EMBER_WIN_BASE && state <= EMBER_WIN_BASE + 64) return Math.max(2 * (state - EMBER_WIN_BASE) - 64, 1);
  if (state >= -EMBER_LOSS_BASE && state < 32 - EMBER_LOSS_BASE) return Math.min(2 * (state + EMBER_LOSS_BASE) - 64, -1);
  return state / POINTS_PER_DISC;
}

// An answer's value as `report` says the engine carries it; null when none.
export function readValue(report, answer) {
  if (report.carrier === "score") return answer.score;
  if (report.carrier === "state") return emberStateValue(answer.remark);
  return null;
}

function finalMargin(position, side) {
  return discs(position, side) - discs(position, opponent(side));
}

// Moves without a value last; ties keep their order (a stable sort).
function bestFirst(values) {
  return values.sort((a, b) => {
    if (a.value === null || b.value === null) return (a.value === null) - (b.value === null);
    return b.value - a.value;
  });
}

// The value of every legal move of `position` for the side to move, best
// first: [{ square, value, exact }].  `ask(position)` is the engine's move
// answer there (a promise); a failure throws.  `askEach(position)` is the
// engine's own answer for every legal move (Kite's and Ember's, from the
// search of the move it plays), or null when it gives none: then each move
// is valued by the engine's answer in the position after it.
export async function valueMoves(position, report, ask, askEach = null) {
  if (gameOver(position)) return [];
  const side = position.toMove;
  if (!mustPass(position) && askEach) {
    const each = await askEach(position);
    if (each) {
      const exact = emptySquares(position) <= report.exactEmpties;
      return bestFirst(
        each.map((answer) => {
          const value = readValue(report, answer);
          const known = value !== null && value !== undefined;
          return { square: answer.square, value: known ? value : null, exact: known && exact };
        }),
      );
    }
  }
  let moves = legalMoves(position);
  if (!moves.length) moves = ["pass"];
  const values = [];
  for (const square of moves) {
    let asked = play(position, square);
    const move = { square: square === "pass" ? "pass" : squareName(square), value: null, exact: false };
    if (gameOver(asked)) {
      values.push({ ...move, value: finalMargin(asked, side), exact: true });
      continue;
    }
    const again = mustPass(asked);
    if (again) asked = play(asked, "pass");
    const value = readValue(report, await ask(asked));
    if (value !== null && value !== undefined) move.value = again ? value : -value;
    move.exact = move.value !== null && emptySquares(asked) <= report.exactEmpties;
    values.push(move);
  }
  return bestFirst(values);
}

// The value of `position` for black: { black, exact } (position_value.cpp).
export async function valuePosition(position, report, ask) {
  if (gameOver(position)) return { black: finalMargin(position, "X"), exact: true };
  let asked = position;
  if (mustPass(asked)) asked = play(asked, "pass");
  const value = readValue(report, await ask(asked));
  if (value === null || value === undefined) return { black: null, exact: false };
  return { black: asked.toMove === "X" ? value : -value, exact: emptySquares(asked) <= report.exactEmpties };
}
