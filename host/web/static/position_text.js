// Positions and transcripts as text, read as the server reads them
// (host/notation/position_text.cpp), with the same results and messages, for
// the page's own back end (browser_service.js, game_text.js, the workers).
// The text is read as the server reads it: as UTF-8 bytes, so lengths and
// the bytes shown in a message are the server's.
import * as rules from "./rules.js";

// One character a byte of the text's UTF-8.
function utf8Bytes(text) {
  return String.fromCharCode(...new TextEncoder().encode(String(text)));
}

// The server's C isspace: space, \t, \n, \v, \f, \r.
function withoutSpaces(bytes) {
  return bytes.replace(/[ \t\n\v\f\r]/g, "");
}

function printableBytes(bytes, maxLength = 40) {
  let out = "";
  const shown = Math.min(bytes.length, maxLength);
  for (let i = 0; i < shown; ++i) {
    const b = bytes.charCodeAt(i);
    out += b >= 0x20 && b < 0x7f ? String.fromCharCode(b) : "\\x" + b.toString(16).padStart(2, "0");
  }
  if (shown < bytes.length) out += `...(${bytes.length} bytes)`;
  return out;
}

// Text as the server shows it in a message (host/input/printable.cpp): the
// printable ASCII bytes of its UTF-8, the rest as \xNN, at most 40 bytes.
export function printable(text, maxLength = 40) {
  return printableBytes(utf8Bytes(text), maxLength);
}

function looksLikeTranscript(compact) {
  return compact.length % 2 === 0 && /^([a-hA-H][0-9])*$/.test(compact);
}

function parseBoardForm(compact) {
  const cells = [];
  for (let i = 0; i < 64; ++i) {
    const c = compact[i];
    if (c === "-" || c === ".") cells.push("-");
    else if (c === "X" || c === "x" || c === "*") cells.push("X");
    else if (c === "O" || c === "o") cells.push("O");
    else {
      throw new Error(`malformed board: square ${rules.squareName(i)} is '${printableBytes(c)}' (use - or . for empty, X or * for black, O for white)`);
    }
  }
  const side = compact[64];
  if (side === "X" || side === "x" || side === "*") return { cells, toMove: "X" };
  if (side === "O" || side === "o") return { cells, toMove: "O" };
  throw new Error(`malformed board: the side to move is '${printableBytes(side)}' (use X or * for black, O for white)`);
}

function parsePositionString(compact) {
  if (compact.length !== 66) throw new Error(`malformed PositionString: it has ${compact.length} characters instead of 66`);
  if (compact[0] !== "*" && compact[0] !== "0") throw new Error("malformed PositionString: the side to move must be * or 0");
  const cells = [];
  for (let i = 0; i < 64; ++i) {
    const c = compact[2 + i];
    if (c !== "*" && c !== "0" && c !== "-") {
      throw new Error(`malformed PositionString: square ${rules.squareName(i)} is '${printableBytes(c)}' (use * for black, 0 for white, - for empty)`);
    }
    cells.push(c === "*" ? "X" : c === "0" ? "O" : "-");
  }
  return { cells, toMove: compact[0] === "*" ? "X" : "O" };
}

// A transcript played from `start`, a pass put in wherever the side to move
// cannot move before a move (none after the last): { moves, movers, final },
// moves as squares or "pass".  Throws an Error with the reason.
export function parseTranscript(text, start = rules.startPosition()) {
  const compact = withoutSpaces(utf8Bytes(text));
  if (!looksLikeTranscript(compact)) {
    throw new Error(`malformed transcript "${printableBytes(utf8Bytes(text))}": expected moves like f5d6c3`);
  }
  const moves = [];
  const movers = [];
  let p = start;
  for (let i = 0; i < compact.length; i += 2) {
    const name = compact.slice(i, i + 2);
    const number = i / 2 + 1;
    const square = rules.parseSquare(name);
    if (square < 0) throw new Error(`move ${number} "${name}" is not a square`);
    if (!rules.legalMoves(p).length) {
      if (rules.gameOver(p)) throw new Error(`move ${number} ${rules.squareName(square)} comes after the end of the game`);
      movers.push(p.toMove);
      moves.push("pass");
      p = rules.play(p, "pass");
    }
    if (!rules.legalMoves(p).includes(square)) {
      throw new Error(`move ${number} ${rules.squareName(square)} is not legal for ${rules.colourName(p.toMove)}`);
    }
    movers.push(p.toMove);
    moves.push(square);
    p = rules.play(p, square);
  }
  return { moves, movers, final: p };
}

// A position as the server reads one: a PositionString ("*|" and 64 squares
// of * 0 -), 64 squares (- . X x * O o) and the side to move, or a
// transcript from the start (f5d6c3...).  Throws an Error with the reason.
export function parsePosition(text) {
  const compact = withoutSpaces(utf8Bytes(text));
  if (compact.length >= 2 && compact[1] === "|") return parsePositionString(compact);
  if (compact.length === 65 && !looksLikeTranscript(compact)) return parseBoardForm(compact);
  if (looksLikeTranscript(compact)) return parseTranscript(compact).final;
  throw new Error(`malformed position "${printableBytes(utf8Bytes(text))}": expected a transcript (f5d6c3), 64 squares and the side to move ("---...--- X") or a PositionString ("*|---...")`);
}
