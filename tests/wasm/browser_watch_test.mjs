// Watch in the browser, the parts a browser run cannot pin down: the pace of
// the boards from given times (as tests/web/board_pace_test.cpp holds the
// server's), the Elo estimate and the ranking on results no short match of
// the engines gives (the cases of tests/host/match/elo_test.cpp), and the
// referee's verdicts on engines that fail, from scripted workers in place of
// the engines (the real engines never fail).
//   node browser_watch_test.mjs
import assert from "node:assert/strict";

import { BoardPace } from "../../host/web/static/board_pace.js";
import { WatchRun } from "../../host/web/static/browser_watch.js";
import { Score, eloJson, estimateElo, rankPlayers } from "../../host/web/static/match_standings.js";
import { parsePosition } from "../../host/web/static/position_text.js";
import { legalMoves, squareName } from "../../host/web/static/rules.js";

// --- The pace: "g0@100" is a move of game 0 shown 100 ms after the start.
function showAll(games, moves, boards) {
  const pace = new BoardPace(boards, 100);
  const log = [];
  let now = 0;
  const note = (what) => () => log.push(`${what}@${now}`);
  for (let game = 0; game < games; ++game) {
    pace.start(game, 0);
    for (let k = 0; k < moves; ++k) pace.move(game, 0, note(`g${game}`));
    pace.end(game, 0, note(`end${game}`));
  }
  for (let next = pace.run(now); next !== null; next = pace.run(now)) now = next;
  assert.ok(pace.idle());
  return log;
}

// Every board shows a move each 100 ms, not a move each 100 ms shared.
assert.deepEqual(showAll(4, 3, 4), ["g0@0", "g1@0", "g2@0", "g3@0", "g0@100", "g1@100", "g2@100", "g3@100",
  "g0@200", "g1@200", "g2@200", "g3@200", "end0@300", "end1@300", "end2@300", "end3@300"]);
// Later games take the boards as they come free, in schedule order.
assert.deepEqual(showAll(3, 2, 2), ["g0@0", "g1@0", "g0@100", "g1@100", "end0@200", "end1@200", "g2@200", "g2@300", "end2@400"]);
{
  // A move that comes late is shown when it comes; Stop shows what waits at
  // once, every game on a board.
  const pace = new BoardPace(1, 100);
  const log = [];
  let now = 0;
  const note = (what) => () => log.push(`${what}@${now}`);
  pace.start(0, 0);
  pace.move(0, 0, note("a"));
  assert.equal(pace.run(now), null);
  now = 250;
  pace.move(0, now, note("b"));
  pace.move(0, now, note("c"));
  assert.equal(pace.run(now), 350);
  pace.start(1, now);
  pace.end(1, now, note("end1"));
  pace.unpace();
  assert.equal(pace.run(now), null);
  assert.deepEqual(log, ["a@0", "b@250", "c@250", "end1@250"]);
}

// --- The Elo estimate: [wins, draws, losses, elo, low, high (rounded;
// "finite": any finite number), why there is no interval].
const inf = Infinity;
const eloCases = [
  [0, 2, 0, 0, null, null, "2 games, an interval needs 10"],
  [1, 0, 1, 0, null, null, "2 games, an interval needs 10"],
  [2, 0, 0, inf, null, null, "2 games, an interval needs 10"],
  [1, 0, 0, inf, null, null, "1 game, an interval needs 10"],
  [5, 0, 4, 39, null, null, "9 games, an interval needs 10"],
  [0, 10, 0, 0, null, null, "every game scored the same"],
  [12, 0, 0, inf, null, null, "every game scored the same"],
  [0, 0, 12, -inf, null, null, "every game scored the same"],
  [5, 0, 5, 0, -252, 252, ""],
  [4, 2, 4, 0, -217, 217, ""],
  [60, 30, 10, 191, "finite", "finite", ""],
  [11, 0, 1, "finite", "finite", inf, ""],
];
const rounded = (v) => (v === null || !Number.isFinite(v) ? v : Math.round(v) === 0 ? 0 : Math.round(v));
for (const [wins, draws, losses, elo, low, high, why] of eloCases) {
  const e = estimateElo(wins, draws, losses);
  const shown = [e.elo, e.low, e.high].map((v, i) => ([elo, low, high][i] === "finite" && Number.isFinite(v) ? "finite" : rounded(v)));
  assert.deepEqual([...shown, e.noInterval], [elo, low, high, why], `${wins}-${draws}-${losses}`);
}
{
  // JSON has no infinities; no games, no estimate.
  const all = new Score();
  for (let i = 0; i < 12; ++i) all.add(40, 24);
  assert.deepEqual(eloJson(all), { elo: "+inf", low: null, high: null, no_interval: "every game scored the same" });
  assert.equal(eloJson(new Score()), null);
}
{
  // Ranked by points, then by disc difference; full ties keep their order.
  const pairs = [[null, 40, 33], [24, null, 32], [31, 32, null]].map((row, i) =>
    row.map((discs, j) => {
      const score = new Score();
      if (discs !== null) score.add(discs, 64 - discs);
      return score;
    }));
  // 0: two wins (+18 discs); 1: a loss and a draw (-16); 2: a loss and a draw (-2).
  assert.deepEqual(rankPlayers(pairs), [0, 2, 1]);
  assert.deepEqual(rankPlayers([[new Score(), new Score()], [new Score(), new Score()]]), [0, 1]);
}

// --- The referee.  A scripted engine plays the first legal move, and
// Faulty, at its `failAt`-th move of a game, answers `failure` instead: an
// answer object, "crash" (its worker fails), "hang" (no answer until
// terminated, and `hung()` is told); with "start" it cannot be started.
function scripted(failAt, failure, hung) {
  const made = [];
  const open = (id) => {
    let moves = 0;
    let pending = null;
    const worker = {
      id,
      ended: false,
      call(kind, fields) {
        if (worker.ended) return new Promise(() => {});
        if (kind === "info") {
          return failure === "start" && id === "Faulty" ? Promise.reject(new Error(`${id} engines/${id}.wasm: 404`)) : Promise.resolve({ name: id });
        }
        const position = parsePosition(fields.position);
        if (id === "Faulty" && ++moves === failAt) {
          if (failure === "crash") return Promise.reject(new Error(`${id} memory access out of bounds`));
          if (failure === "hang") {
            hung();
            return new Promise((resolve, reject) => (pending = reject));
          }
          return Promise.resolve({ remark: "", score: null, failure: null, reason: null, seconds: 0, ...failure });
        }
        return Promise.resolve({ square: squareName(legalMoves(position)[0]), remark: "", score: null, failure: null, reason: null, seconds: 0 });
      },
      terminate(reason) {
        worker.ended = true;
        if (pending) pending(new Error(`${id} ${reason}`));
      },
    };
    made.push(worker);
    return worker;
  };
  return { made, open };
}

const ROSTER = [
  { id: "Steady", name: "Steady", report: { carrier: null } },
  { id: "Faulty", name: "Faulty", report: { carrier: null } },
];

// The events of a match of Steady and Faulty, one game at a time (Faulty
// white in the first, black in the second), until "done"; Stop is pressed
// when Faulty hangs.
function watch(failAt, failure) {
  let run = null;
  const workers = scripted(failAt, failure, () => setTimeout(() => run.stop(), 10));
  run = new WatchRun(ROSTER, { gamesPerPairing: 2, pace: 0, jobs: 1, processors: 1 }, workers.open);
  return new Promise((resolve) => {
    const events = [];
    const note = (type) => (data) => {
      events.push({ type, data });
      if (type === "done") resolve({ run, events, workers: workers.made });
    };
    run.start();
    run.events({ snapshot: note("snapshot"), move: note("move"), game: note("game"), done: note("done") });
  });
}

// Faulty's failed answer at its first move, and the forfeit's reason.
const cases = [
  [{ square: "a1" }, "played an illegal move"],
  [{ failure: "illegal", reason: "played a1, which is not a legal move" }, "played a1, which is not a legal move"],
  [{ failure: "no move", reason: "answered no move although it has a legal move" }, "answered no move although it has a legal move"],
  [{ failure: "malformed", reason: 'answered "x", which is not a move reply' }, 'answered "x", which is not a move reply'],
  ["crash", "crashed (memory access out of bounds)"],
];
for (const [failure, forfeit] of cases) {
  const what = JSON.stringify(failure);
  const { run, events, workers } = await watch(1, failure);
  const ends = events.filter((e) => e.type === "game").map((e) => e.data);
  assert.deepEqual(ends.map((e) => [e.result, e.forfeit, e.winner]),
    [["64-0, black wins by forfeit", forfeit, "black"], ["0-64, white wins by forfeit", forfeit, "white"]], what);
  const done = events.at(-1).data;
  assert.deepEqual(done.standings.forfeits, [{ game: 0, text: `Faulty ${forfeit}` }, { game: 1, text: `Faulty ${forfeit}` }], what);
  const totals = Object.fromEntries(done.standings.rows.map((r) => [r.id, [r.total.points, r.total.discs_for, r.total.discs_against]]));
  assert.deepEqual(totals, { Steady: [2, 128, 0], Faulty: [0, 0, 128] }, what);
  // The game ends on the answer that failed: no move of Faulty's is shown.
  const faulty = ["white", "black"];
  assert.ok(events.every((e) => e.type !== "move" || e.data.move.opening || e.data.move.colour !== faulty[e.data.game]), what);
  assert.match(run.gameGgf(0), /RE\[\+64\.000:r\]/);
  assert.match(run.gameGgf(1), /RE\[-64\.000:r\]/);
  assert.ok(workers.every((w) => w.ended), `${what}: a worker left running`);
}

{
  // An engine that cannot be started costs its games, which count nowhere.
  const { run, events } = await watch(1, "start");
  const ends = events.filter((e) => e.type === "game").map((e) => e.data);
  const why = "Faulty could not be started: engines/Faulty.wasm: 404";
  assert.deepEqual(ends.map((e) => [e.result, e.forfeit, e.winner]), [["not played", why, undefined], ["not played", why, undefined]]);
  const done = events.at(-1).data;
  assert.deepEqual([done.standings.done, done.standings.rows.map((r) => r.total.games), done.standings.forfeits], [2, [0, 0], []]);
  assert.equal(run.gameGgf(0), null);
  assert.ok(!events.some((e) => e.type === "move"));
}

{
  // Stop while Faulty thinks (it never answers): its game is abandoned, its
  // workers terminated, and the game not yet started is not played either.
  const { run, events, workers } = await watch(3, "hang");
  const done = events.at(-1).data;
  assert.equal(done.stopped, true);
  assert.deepEqual(done.games.map((g) => g.state), ["stopped", "stopped"]);
  assert.deepEqual([done.standings.done, done.standings.rows.map((r) => r.total.games)], [0, [0, 0]]);
  assert.ok(!events.some((e) => e.type === "game"));
  assert.equal(workers.length, 2, "a game started after Stop");
  assert.ok(workers.every((w) => w.ended), "a worker left running");
  assert.deepEqual([run.snapshot().playing, run.gameGgf(0)], [[], null]);
}
console.log("browser watch: the pace, the Elo estimate and ranking, forfeits, engines that do not start, Stop");
