// Game records for the page's own back end (browser_service.js), read as the
// server reads them for Replay (host/web/game_text.cpp, host/notation/ggf.cpp,
// host/notation/position_text.cpp), with the same results and messages: a
// GGF record (a game server's numbered "1 (;GM[Othello]...;)" too), the
// host's .txt record (comment lines "# black: Kite", "# result: ...",
// "# start: <board>", then the moves) or a plain transcript ("f5d6c3...").
// Also the GGF the server writes of a game so far.
import { parsePosition, parseTranscript, printable } from "./position_text.js";
import * as rules from "./rules.js";

const SPACE = /\s/;

function trim(text) {
  return text.replace(/^[ \t\r\n]+|[ \t\r\n]+$/g, "");
}

function isPassToken(word) {
  const lower = word.toLowerCase();
  return lower === "pa" || lower === "pass" || lower === "--";
}

// The move of a GGF move property, "f5", "PA", with "/eval/seconds" after it;
// -1 when it is not a square.
function ggfMoveSquare(value) {
  const first = value.split("/")[0].replace(/\s+/g, "");
  if (isPassToken(first)) return "pass";
  return first.length === 2 ? rules.parseSquare(first) : -1;
}

function ggfBoard(value) {
  const cells = value.replace(/\s+/g, "");
  if (cells.length !== 66 || cells[0] !== "8") throw new Error("BO is not an 8x8 board");
  const board = [];
  for (let i = 0; i < 64; ++i) {
    const c = cells[1 + i];
    if (c === "*") board.push("X");
    else if (c === "O" || c === "o") board.push("O");
    else if (c === "-") board.push("-");
    else throw new Error(`BO has an unknown square '${printable(c)}'`);
  }
  const side = cells[65];
  if (side === "*") return { cells: board, toMove: "X" };
  if (side === "O" || side === "o") return { cells: board, toMove: "O" };
  throw new Error("BO has no side to move");
}

// One GGF record: { properties, start, moves, movers }; throws the reason.
function parseGgf(text) {
  const open = text.indexOf("(;");
  if (open < 0) throw new Error('no GGF record (it starts with "(;")');
  const game = { properties: {}, start: null, moves: [], movers: [] };
  let i = open + 2;
  while (i < text.length) {
    while (i < text.length && SPACE.test(text[i])) ++i;
    if (text.startsWith(";)", i)) {
      if ((game.properties.GM || "").toLowerCase() !== "othello") throw new Error("not an Othello record (GM is not Othello)");
      if (!game.start) throw new Error("the record has no BO board");
      return game;
    }
    let name = "";
    while (i < text.length && /[A-Z]/.test(text[i])) name += text[i++];
    if (!name || i >= text.length || text[i] !== "[") throw new Error(`malformed GGF near offset ${new TextEncoder().encode(text.slice(0, i)).length}`);
    ++i;
    let value = "";
    while (i < text.length && text[i] !== "]") {
      if (text[i] === "\\" && i + 1 < text.length) ++i;
      value += text[i++];
    }
    if (i >= text.length) throw new Error(`property ${name} is not closed`);
    ++i;
    if (name === "B" || name === "W") {
      game.movers.push(name === "B" ? "X" : "O");
      const square = ggfMoveSquare(value);
      if (square === -1) throw new Error(`move "${printable(value)}" is not a square`);
      game.moves.push(square);
    } else if (name === "BO") {
      game.start = ggfBoard(value);
    } else if (!(name in game.properties)) {
      game.properties[name] = value;
    }
  }
  throw new Error('the record does not end with ";)"');
}

// Plays the record's moves, each checked; throws at the first that is not.
function replayGgf(game) {
  let p = game.start;
  game.moves.forEach((square, i) => {
    const number = i + 1;
    if (game.movers[i] !== p.toMove) {
      throw new Error(`move ${number} is marked for ${rules.colourName(game.movers[i])} but ${rules.colourName(p.toMove)} is to move`);
    }
    if (square === "pass") {
      if (rules.legalMoves(p).length || rules.gameOver(p)) {
        throw new Error(`move ${number}: a pass although ${rules.colourName(p.toMove)} can move or the game is over`);
      }
    } else if (!rules.legalMoves(p).includes(square)) {
      throw new Error(`move ${number}: ${rules.squareName(square)} is not legal for ${rules.colourName(p.toMove)}`);
    }
    p = rules.play(p, square);
  });
}

function fromGgf(text) {
  let game;
  try {
    game = parseGgf(text);
  } catch (e) {
    throw new Error("not a GGF Othello record: " + e.message);
  }
  try {
    replayGgf(game);
  } catch (e) {
    throw new Error("the record does not replay: " + e.message);
  }
  const property = (name) => game.properties[name] || "";
  return { format: "ggf", black: property("PB"), white: property("PW"), result: property("RE"),
           properties: game.properties, start: game.start, moves: game.moves, movers: game.movers };
}

// The host's .txt record, or a transcript with or without comment lines.
function fromTranscript(text) {
  const game = { format: "transcript", black: "", white: "", result: "", properties: {}, start: rules.startPosition() };
  let moves = "";
  for (const raw of text.split("\n")) {
    const line = trim(raw);
    if (!line.startsWith("#")) {
      moves += line;
      continue;
    }
    const colon = line.indexOf(":");
    if (colon >= 0) {
      const key = trim(line.slice(1, colon));
      const value = trim(line.slice(colon + 1));
      if (key === "black") game.black = value;
      if (key === "white") game.white = value;
      if (key === "result") game.result = value;
      if (key === "start") {
        try {
          game.start = parsePosition(value);
        } catch (e) {
          throw new Error("the record's start position: " + e.message);
        }
      }
    }
    game.format = "txt";
  }
  const { moves: squares, movers } = parseTranscript(moves, game.start);
  return { ...game, moves: squares, movers };
}

// { format, black, white, result, properties, start, moves, movers } of any
// of the three forms, moves as squares or "pass"; throws a one-line reason.
export function readGameText(text) {
  const trimmed = trim(String(text));
  if (!trimmed) throw new Error("the record is empty: paste or open a GGF record, a .txt record or a transcript");
  // Whatever the GGF reader takes is a GGF record, a game server's numbered
  // one too; a .txt record whose player is named "(;x" is still read as one.
  if (trimmed.includes("(;")) {
    try {
      return fromGgf(trimmed);
    } catch (ggfError) {
      if (trimmed.startsWith("(;")) throw ggfError;
      try {
        return fromTranscript(trimmed);
      } catch (e) {
        throw ggfError;
      }
    }
  }
  try {
    return fromTranscript(trimmed);
  } catch (e) {
    throw new Error(`neither a GGF record ("(;GM[Othello]...;)") nor a transcript: ${e.message}`);
  }
}

// The counts as tournaments give them: the empty squares to the winner.
export function blackScore(position) {
  const black = rules.discs(position, "X");
  const white = rules.discs(position, "O");
  const empty = 64 - black - white;
  return black > white ? black + empty : white > black ? black : black + empty / 2;
}

// The result as a person reads it (host/web/game_text.cpp PersonResult).
export function personResult(game, final) {
  if (rules.gameOver(final)) {
    const black = blackScore(final);
    const white = 64 - black;
    if (black === white) return `draw ${black}–${white}`;
    return `${black > white ? "black" : "white"} wins ${Math.max(black, white)}–${Math.min(black, white)}`;
  }
  let text = `black ${rules.discs(final, "X")}, white ${rules.discs(final, "O")}, not played to the end`;
  if (game.result) text += ` (result in the record: ${printable(game.result)})`;
  return text;
}

// The server's GGF of a game (host/notation/ggf.cpp FormatGgf): `moves`
// [{ colour: "X" | "O", square | "pass", seconds, opening }], `date` a Date.
export function formatGgf({ black, white, start, moves, final, date, forfeit = null, timeLimit = null }) {
  const escape = (value) => String(value).replace(/[\]\\]/g, (c) => "\\" + c);
  const two = (n) => String(n).padStart(2, "0");
  const dt = `${date.getUTCFullYear()}.${two(date.getUTCMonth() + 1)}.${two(date.getUTCDate())}_` +
    `${two(date.getUTCHours())}:${two(date.getUTCMinutes())}:${two(date.getUTCSeconds())}.GMT`;
  let text = `(;GM[Othello]PC[reversi]DT[${dt}]PB[${escape(black)}]PW[${escape(white)}]`;
  if (forfeit || rules.gameOver(final)) {
    const score = forfeit ? forfeit.blackScore : blackScore(final);
    const margin = 2 * score - 64;
    let result = margin === 0 ? "0.000" : (margin > 0 ? "+" : "") + margin + ".000";
    if (forfeit) result += forfeit.timedOut ? ":t" : ":r";
    text += `RE[${result}]`;
  }
  if (timeLimit !== null) text += `TI[${ggfClock(timeLimit)}]`;
  text += "TY[8]BO[8 " + start.cells.map((c) => (c === "X" ? "*" : c)).join("") + (start.toMove === "X" ? " *" : " O") + "]";
  for (const move of moves) {
    text += (move.colour === "X" ? "B[" : "W[") + (move.square === "pass" ? "PA" : rules.squareName(move.square));
    if (!move.opening && move.square !== "pass") text += "//" + (move.seconds || 0).toFixed(2);
    text += "]";
  }
  return text + ";)";
}

// Seconds as GGF writes a clock's increment (host/notation/ggf.cpp GgfClock).
function ggfClock(seconds) {
  const millis = Math.round(seconds * 1000);
  const whole = Math.floor(millis / 1000);
  const two = (n) => String(n).padStart(2, "0");
  const second = millis % 1000 === 0 ? two(whole % 60) : `${two(whole % 60)}.${String(millis % 1000).padStart(3, "0")}`;
  const clock = whole >= 3600 ? `${Math.floor(whole / 3600)}:${two(Math.floor(whole / 60) % 60)}:${second}` : `${two(Math.floor(whole / 60))}:${second}`;
  return `00:00/${clock}/00:00`;
}
