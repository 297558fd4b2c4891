// One engine in a Web Worker (a module worker; every message names the engine),
// so that its searches never hold up the page; the page abandons a search by
// terminating the worker.  Each session (one think, one hints request, one
// game) gets a module instance of its own, as each gets a worker process from
// `reversi serve`: Otter's generator starts from 1, Bramble is initialised
// (zug_init: its seed from the clock, its settings from the registry).
//
// Messages { id, engine, kind, ... } answered by { id, answer } or { id, error }:
//   info                        { name, interface }
//   move  { session, position } the engine's move as the host judges it:
//                               { square | null, remark, score, failure, reason, seconds }
//   each  { session, position } the answer for every legal move, as Kite and
//                               Ember value them ({ moves: [move answer] }),
//                               or { moves: null } when the engine gives none
//   close { session }
//   setup { steps }             Bramble's settings dialog worked through `steps`
//                               (platform/browser/dialog_page.cpp):
//                               { result, messages, dialog, registry }
//   about                       { result, messages, dialog }
// The registry's key files come with every message that opens a module
// (`registry`) and go back with setup's answer, for the page to keep.
import { loadEngine, shiftJisText } from "./engines/engine_module.mjs";
import { parsePosition } from "./position_text.js";
import { formatPosition, legalMoves, squareName } from "./rules.js";

const INTERFACES = { Kite: "rvs", Otter: "rvs", Bramble: "zug", Ember: "zug" };
let kind = null;
let loading = null;
const sessions = new Map();

// The engine's module and bytes, fetched once, by the first message.
function load(name) {
  if (loading) return;
  if (!(name in INTERFACES)) throw new Error(`no engine ${name}`);
  kind = INTERFACES[name];
  loading = Promise.all([
    import(`./engines/${name}.mjs`).then((m) => m.default),
    fetch(`./engines/${name}.wasm`).then((r) => {
      if (!r.ok) throw new Error(`engines/${name}.wasm: ${r.status}`);
      return r.arrayBuffer();
    }),
  ]);
}

async function open(registry, hooks = {}) {
  const [factory, bytes] = await loading;
  const engine = await loadEngine(factory, new Uint8Array(bytes), { registry, ...hooks });
  engine.zugInit();
  return engine;
}

// Code page 932 as text; what does not decode is shown as the host shows it.
function pluginText(bytes) {
  if (bytes === null) return "";
  try {
    return new TextDecoder("shift_jis", { fatal: true }).decode(bytes);
  } catch (e) {
    return "<invalid CP932>";
  }
}

function takeIfLegal(position, square, shown, answer) {
  if (legalMoves(position).includes(square)) answer.square = squareName(square);
  else Object.assign(answer, { failure: "illegal", reason: `played ${shown}, which is not a legal move` });
  return answer;
}

// The Rvs codec (host/plugins/rvs_codec.cpp): a PositionString with black as
// "*", the reply "F5|remark|score".
function positionString(position) {
  return (position.toMove === "X" ? "*" : "0") + "|" +
    position.cells.map((c) => (c === "X" ? "*" : c === "O" ? "0" : "-")).join("");
}

function rvsMove(engine, position) {
  const text = positionString(position);
  return judgeRvsReply(position, text, engine.rvsThink(text));
}

// A MoveReply as the host judges it (host/plugins/plugin.cpp JudgeRvsReply).
function judgeRvsReply(position, text, reply) {
  const answer = { square: null, remark: "", score: null, failure: null, reason: null };
  if (reply === null) return Object.assign(answer, { failure: "malformed", reason: "answered a null reply" });
  const first = reply.indexOf(0x7c);
  const last = reply.lastIndexOf(0x7c);
  const ascii = (from, to) => String.fromCharCode(...reply.slice(from, to));
  const malformed = () =>
    Object.assign(answer, { failure: "malformed", reason: `answered "${pluginText(reply)}", which is not a move reply` });
  if (first < 2 || first === last) return malformed();
  const rowText = ascii(1, first);
  const scoreText = ascii(last + 1, reply.length);
  if (!/^[+-]?\d+$/.test(rowText) || !/^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/.test(scoreText)) return malformed();
  const row = parseInt(rowText, 10);
  answer.remark = pluginText(reply.slice(first + 1, last));
  const letter = String.fromCharCode(reply[0]);
  if (letter === "@") return Object.assign(answer, { failure: "rejected", reason: `rejected the position ${text}` });
  if (letter === "?") return Object.assign(answer, { failure: "no move", reason: "answered no move although it has a legal move" });
  const column = (reply[0] | 0x20) - 97;
  if (column < 0 || column > 7 || row < 1 || row > 8) {
    return Object.assign(answer, { failure: "illegal", reason: `answered "${pluginText(reply)}", a square off the board` });
  }
  answer.score = Number(scoreText);
  const square = (row - 1) * 8 + column;
  return takeIfLegal(position, square, squareName(square), answer);
}

// The zug codec (host/plugins/zug_codec.cpp): colour 1 black, 2 white, the
// board by column (8 * x + y).
function zugBoard(position) {
  const board = new Uint8Array(64);
  for (let x = 0; x < 8; ++x) {
    for (let y = 0; y < 8; ++y) {
      const cell = position.cells[y * 8 + x];
      board[8 * x + y] = cell === "X" ? 1 : cell === "O" ? 2 : 0;
    }
  }
  return board;
}

function zugMove(engine, position) {
  const black = position.toMove === "X";
  const reply = engine.zugThink(zugBoard(position), black ? 1 : 2, black ? 2 : 1, 0, 0);
  return judgeZugReply(position, reply.x, reply.y, pluginText(reply.remark));
}

function judgeZugReply(position, x, y, remark) {
  const answer = { square: null, remark, score: null, failure: null, reason: null };
  const shown = `(${x}, ${y})`;
  if (x === -1 && y === -1) {
    return Object.assign(answer, { failure: "no move", reason: "answered no move although it has a legal move" });
  }
  if (x < 0 || x > 7 || y < 0 || y > 7) {
    return Object.assign(answer, { failure: "illegal", reason: `answered ${shown}, a square off the board` });
  }
  const square = y * 8 + x;
  return takeIfLegal(position, square, squareName(square), answer);
}

// Kite's and Ember's answer for every legal move, taken as the host's worker
// takes them (host/plugins/plugin_server.cpp): only when the engine's own
// answer to the position is the best of them, and only one legal move each,
// every one of them (host/plugins/plugin.cpp EachMove); else null.
function eachMove(engine, position) {
  let answers = null;
  if (kind === "rvs") {
    const text = positionString(position);
    const own = engine.kiteMoveValues(text);
    if (!own) return null;
    const reply = engine.rvsThink(text);
    const best = own.replies[own.best];
    if (reply === null || reply.length !== best.length || reply.some((b, i) => b !== best[i])) return null;
    answers = own.replies.map((r) => judgeRvsReply(position, text, r));
  } else {
    const black = position.toMove === "X";
    const board = zugBoard(position);
    const own = engine.emberMoveValues(board, black ? 1 : 2, black ? 2 : 1);
    if (!own) return null;
    let best = 0;
    own.forEach((move, i) => {
      if (move.score > own[best].score) best = i;
    });
    const reply = engine.zugThink(board, black ? 1 : 2, black ? 2 : 1, 0, 0);
    const remark = (move) => `STATE(${move.score})`;
    if (reply.x !== own[best].x || reply.y !== own[best].y || pluginText(reply.remark) !== remark(own[best])) return null;
    answers = own.map((move) => judgeZugReply(position, move.x, move.y, remark(move)));
  }
  const legal = legalMoves(position);
  const seen = new Set();
  for (const answer of answers) {
    if (answer.failure || seen.has(answer.square)) return null;
    seen.add(answer.square);
  }
  return seen.size === legal.length ? answers : null;
}

// Bramble's dialogs worked through `steps`, with what they showed.
async function runDialog(registry, steps, call) {
  const queue = [...(steps || [])];
  const messages = [];
  let dialog = null;
  const engine = await open(registry, {
    showMessageBox: (caption, text) => messages.push({ caption: pluginText(caption), text: pluginText(text) }),
    dialogShown: (shown) => {
      dialog = shown;
    },
    nextDialogStep: () => queue.shift() || null,
  });
  const result = call(engine);
  return { result, messages, dialog, registry: engine.registryFiles() };
}

async function answer(message) {
  load(message.engine);
  switch (message.kind) {
    case "info": {
      const engine = await open(message.registry);
      return { name: shiftJisText(engine.info().name), interface: kind };
    }
    case "move": {
      if (!sessions.has(message.session)) sessions.set(message.session, open(message.registry));
      const engine = await sessions.get(message.session);
      const position = parsePosition(message.position);
      const start = performance.now();
      const move = kind === "rvs" ? rvsMove(engine, position) : zugMove(engine, position);
      move.seconds = (performance.now() - start) / 1000;
      move.position = formatPosition(position);
      return move;
    }
    case "each": {
      if (!sessions.has(message.session)) sessions.set(message.session, open(message.registry));
      const engine = await sessions.get(message.session);
      const position = parsePosition(message.position);
      const start = performance.now();
      const moves = eachMove(engine, position);
      return { moves, seconds: (performance.now() - start) / 1000 };
    }
    case "close":
      sessions.delete(message.session);
      return {};
    case "setup":
      return runDialog(message.registry, message.steps, (engine) => engine.zugSetup());
    case "about":
      return runDialog(message.registry, message.steps, (engine) => engine.zugAbout());
    default:
      throw new Error(`unknown request ${message.kind}`);
  }
}

self.onmessage = async (event) => {
  const message = event.data;
  try {
    self.postMessage({ id: message.id, answer: await answer(message) });
  } catch (e) {
    self.postMessage({ id: message.id, error: String(e && e.message ? e.message : e) });
  }
};
