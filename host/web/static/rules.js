// The rules of the game for the page's own back end (browser_service.js):
// positions as the server writes them, legal moves, flips, passes.  Squares
// are numbered as the host numbers them: a1 = 0, b1 = 1, ..., h8 = 63.
//
// A position is { cells: Array(64) of "X" | "O" | "-", toMove: "X" | "O" }.

const DIRECTIONS = [[1, 0], [-1, 0], [0, 1], [0, -1], [1, 1], [1, -1], [-1, 1], [-1, -1]];

export function squareName(square) {
  return String.fromCharCode(97 + (square % 8)) + String(1 + Math.floor(square / 8));
}

// "a1".."h8" in either case; -1 when it is not a square.
export function parseSquare(text) {
  const m = /^([a-hA-H])([1-8])$/.exec(text);
  return m ? (m[2].charCodeAt(0) - 49) * 8 + (m[1].toLowerCase().charCodeAt(0) - 97) : -1;
}

export function opponent(colour) {
  return colour === "X" ? "O" : "X";
}

export function colourName(colour) {
  return colour === "X" ? "black" : "white";
}

export function startPosition() {
  const cells = Array(64).fill("-");
  cells[27] = "O"; // d4
  cells[28] = "X"; // e4
  cells[35] = "X"; // d5
  cells[36] = "O"; // e5
  return { cells, toMove: "X" };
}

export function flips(position, square, colour = position.toMove) {
  if (position.cells[square] !== "-") return [];
  const other = opponent(colour);
  const turned = [];
  const column = square % 8;
  const row = Math.floor(square / 8);
  for (const [dx, dy] of DIRECTIONS) {
    const line = [];
    let x = column + dx;
    let y = row + dy;
    while (x >= 0 && x < 8 && y >= 0 && y < 8 && position.cells[y * 8 + x] === other) {
      line.push(y * 8 + x);
      x += dx;
      y += dy;
    }
    if (line.length && x >= 0 && x < 8 && y >= 0 && y < 8 && position.cells[y * 8 + x] === colour) {
      turned.push(...line);
    }
  }
  return turned.sort((a, b) => a - b);
}

export function legalMoves(position, colour = position.toMove) {
  const moves = [];
  for (let square = 0; square < 64; ++square) {
    if (flips(position, square, colour).length) moves.push(square);
  }
  return moves;
}

export function gameOver(position) {
  return legalMoves(position).length === 0 && legalMoves(position, opponent(position.toMove)).length === 0;
}

export function mustPass(position) {
  return legalMoves(position).length === 0 && !gameOver(position);
}

// The position after `square` (or "pass") is played.
export function play(position, square) {
  const cells = position.cells.slice();
  if (square !== "pass") {
    for (const s of flips(position, square)) cells[s] = position.toMove;
    cells[square] = position.toMove;
  }
  return { cells, toMove: opponent(position.toMove) };
}

export function discs(position, colour) {
  return position.cells.filter((c) => c === colour).length;
}

export function emptySquares(position) {
  return position.cells.filter((c) => c === "-").length;
}

// The server's text of a position: 64 squares a1..h8, then " X" or " O".
export function formatPosition(position) {
  return position.cells.join("") + " " + position.toMove;
}

// The position JSON of the server (host/web/position_json.h).
export function positionJson(position) {
  const text = formatPosition(position);
  return {
    position: text,
    board: text.slice(0, 64),
    to_move: colourName(position.toMove),
    legal: legalMoves(position).map(squareName),
    discs: { black: discs(position, "X"), white: discs(position, "O") },
    over: gameOver(position),
  };
}

// A move's JSON as the server sends it (host/web/position_json.h MoveJson):
// `move` { colour: "X" | "O", square | "pass", opening, remark, score },
// `before` the position it was played in.
export function moveJson(move, before) {
  const json = { colour: colourName(move.colour) };
  json.square = move.square === "pass" ? "pass" : squareName(move.square);
  json.flips = move.square === "pass" ? [] : flips(before, move.square).map(squareName);
  if (move.opening) json.opening = true;
  if (move.remark) json.remark = move.remark;
  if (move.score !== undefined && move.score !== null) json.score = move.score;
  return json;
}

