// Watch on the static site: a match (two engines) or a round robin among the
// engines in the browser, played and shown as `reversi serve`'s Watch plays
// and shows it (host/web/watch_run.cpp over the match runner,
// host/match/round_robin.cpp and game_pool.cpp, and the referee,
// host/match/referee.cpp), with the same JSON: the snapshot, and the events
// "move", "game" and "done" of GET /api/watch/N/events.
//
// The games run as fast as the engines play, at most `jobs` at once in
// schedule order; only their display keeps the pace, board by board
// (board_pace.js).  Each game has a worker of its own for each player, with a
// fresh module of its engine, as each game of the server gets processes of
// its own: Otter's generator starts from 1, Bramble is seeded from the clock.
// Stop terminates the workers of the games running.
import { ApiError } from "./api_error.js";
import { BoardPace } from "./board_pace.js";
import { blackScore, formatGgf } from "./game_text.js";
import { readValue } from "./hints.js";
import { emptyPairs, eloJson, rankPlayers, scoreJson, total } from "./match_standings.js";
import { parseTranscript } from "./position_text.js";
import * as rules from "./rules.js";

// Used in order, from the first again when they run out
// (host/match/openings.cpp BuiltInOpenings).
const BUILT_IN_OPENINGS = [
  "f5d6c3d3c4", "f5f6e6f4e3", "f5d6c5f4e3", "f5f6e6f4g5", "f5d6c3d3c4f4f6", "f5f6e6f4g6",
  "f5d6c3d3c4f4e6", "f5f6e6f4c3", "f5d6c5f4e3c6", "f5f6e6d6", "f5d6c4d3c3", "f5f6e6f4e3c5",
  "f5d6c3d3c4f4c5b3c2", "f5f6e6f4g5e7", "f5d6c3f4", "f5f6e6f4e3f2", "f5d6c3d3c4f4f6f3e6e7",
  "f5d6c3d3c4f4c5b3c2e6",
];
const MAX_GAMES_PER_PAIRING = 100;
const MAX_PACE_MS = 10000;
export const ABANDONED = "abandoned: the match was interrupted";
const STATES = ["waiting", "playing", "over", "stopped"];

// A transcript from the start as an opening line: { start, moves }, the
// moves squares or "pass" where one falls.
export function openingLine(transcript) {
  const start = rules.startPosition();
  return { start, moves: parseTranscript(transcript, start).moves };
}

// The games in playing order, numbered: opening by opening, every pairing
// with both colours (host/match/round_robin.cpp ScheduleRoundRobin).
export function scheduleRoundRobin(players, gamesPerPairing, openings = BUILT_IN_OPENINGS.map(openingLine)) {
  const tasks = [];
  for (let k = 0; k < gamesPerPairing / 2 && openings.length; ++k) {
    const opening = openings[k % openings.length];
    for (let i = 0; i < players.length; ++i) {
      for (let j = i + 1; j < players.length; ++j) {
        tasks.push({ black: players[i], white: players[j], opening, number: tasks.length });
        tasks.push({ black: players[j], white: players[i], opening, number: tasks.length });
      }
    }
  }
  return tasks;
}

// The games played at once: as asked, but no more than the games when they
// are few, and at most twice the processors (host/match/jobs.cpp LimitJobs).
export function limitJobs(asked, games, processors) {
  const most = 2 * Math.max(1, processors);
  const jobs = Math.max(1, asked);
  if (games <= most && jobs > games) return Math.max(1, games);
  return Math.min(jobs, most);
}

// POST /api/watch's body read as the server reads it: { engines (roster
// entries), gamesPerPairing, pace }.  `findEngine(id)` is the engine of the
// roster, or throws.
export async function readWatchRequest(body, findEngine) {
  if (body === null || typeof body !== "object" || !Array.isArray(body.engines)) {
    throw new ApiError(400, '"engines" must be a list of engine ids');
  }
  const engines = [];
  for (const item of body.engines) {
    if (typeof item !== "string") throw new ApiError(400, '"engines" must be a list of engine ids');
    const engine = await findEngine(item);
    if (engines.some((e) => e.id === engine.id)) throw new ApiError(400, `"${engine.id}" is chosen twice`);
    engines.push(engine);
  }
  if (engines.length < 2) throw new ApiError(400, "choose at least two engines");
  let gamesPerPairing = 2;
  if (body.games !== undefined) {
    const games = body.games;
    if (!Number.isInteger(games) || games < 2 || games > MAX_GAMES_PER_PAIRING || games % 2 !== 0) {
      throw new ApiError(400, `"games" is an even number from 2 to ${MAX_GAMES_PER_PAIRING}: each opening is played with both colours`);
    }
    gamesPerPairing = games;
  }
  let pace = 0;
  if (body.pace_ms !== undefined) {
    const field = body.pace_ms;
    if (!Number.isInteger(field) || field < 0 || field > MAX_PACE_MS) {
      throw new ApiError(400, `"pace_ms" is the delay after each move in milliseconds, from 0 (as fast as possible) to ${MAX_PACE_MS}`);
    }
    pace = field;
  }
  return { engines, gamesPerPairing, pace };
}

// A game's record: { black, white (labels), date, start, final, moves,
// forfeit { loser, failure, reason } | null, unplayed ("" for a game played) }.

// The discs as tournaments count them, a forfeit 64 to 0
// (host/player/game_record.h BlackScore).
function recordBlackScore(record) {
  if (record.forfeit) return record.forfeit.loser === "X" ? 0 : 64;
  return blackScore(record.final);
}

function winner(record) {
  const black = recordBlackScore(record);
  return black > 32 ? "black" : black < 32 ? "white" : null;
}

// "40-24, black wins", "64-0, white wins by forfeit", "32-32, draw"
// (host/match/records.cpp DescribeResult).
function describeResult(record) {
  const black = recordBlackScore(record);
  const text = `${black}-${64 - black}`;
  const won = winner(record);
  if (!won) return text + ", draw";
  return `${text}, ${won} wins` + (record.forfeit ? " by forfeit" : "");
}

// The forfeit of the side to move for an answer that is no legal move
// (host/match/referee.cpp JudgeAnswer); null for a legal one.
function judgeAnswer(answer, position) {
  const square = answer.failure ? -1 : rules.parseSquare(String(answer.square));
  if (square >= 0 && rules.legalMoves(position).includes(square)) return null;
  return {
    loser: position.toMove,
    failure: answer.failure || "illegal",
    reason: answer.failure ? answer.reason : "played an illegal move",
  };
}

// A worker's refusal names its engine first; a forfeit's reason does not.
function withoutLabel(label, message) {
  return message.startsWith(label + " ") ? message.slice(label.length + 1) : message;
}

function randomId() {
  return Array.from(crypto.getRandomValues(new Uint8Array(16)), (b) => b.toString(16).padStart(2, "0")).join("");
}

export class WatchRun {
  // `engines`: roster entries { id, name, report }; `options`: { gamesPerPairing,
  // pace (ms), jobs, processors }; `openWorker(engineId)`: a new worker of
  // that engine, with call(kind, fields) and terminate(reason).
  constructor(engines, options, openWorker) {
    this.id = randomId();
    this.engines = engines;
    this.options = options;
    this.openWorker = openWorker;
    this.tasks = scheduleRoundRobin(engines, options.gamesPerPairing);
    this.boards = limitJobs(options.jobs, this.tasks.length, options.processors);
    this.pacer = new BoardPace(this.boards, options.pace);
    this.stopRequested = false;
    this.played = false; // the games are over (or abandoned)
    this.finished = false; // and all of them shown
    this.stopped = false;
    this.failure = "";
    this.pairs = emptyPairs(engines.length); // those of the games shown
    this.records = this.tasks.map(() => null); // each game's, once shown over
    this.boardsShown = this.tasks.map((task) => task.opening.start);
    this.lastMoves = this.tasks.map(() => null);
    // Each game's values so far, for black: the i-th is the value its graph
    // player gave of the position after i moves; null for an opening move or
    // the other player's move.
    this.values = this.tasks.map(() => []);
    this.state = this.tasks.map(() => 0); // an index into STATES
    this.eloHistory = []; // two engines: the first's Elo after each game
    this.done = 0;
    this.seconds = 0;
    this.running = new Map(); // game -> its players' workers
    this.listeners = new Set();
    this.timer = null;
  }

  now() {
    return performance.now();
  }

  start() {
    this.started = this.now();
    this.play();
  }

  // Ends the match: the games running are abandoned (their workers
  // terminated), those played kept and shown at once.
  stop() {
    this.stopRequested = true;
    for (const players of this.running.values()) {
      for (const worker of Object.values(players)) worker.terminate("the match was stopped");
    }
    this.show();
  }

  async play() {
    try {
      await this.playGames();
    } catch (e) {
      this.failure = String(e && e.message ? e.message : e);
    }
    this.played = true;
    this.show();
  }

  // Every game, at most `boards` at once, started in schedule order.
  playGames() {
    return new Promise((resolve) => {
      let next = 0;
      const more = () => {
        while (this.running.size < this.boards && next < this.tasks.length && !this.stopRequested) {
          const game = next++;
          const task = this.tasks[game];
          const players = { X: this.openWorker(task.black.id), O: this.openWorker(task.white.id) };
          this.running.set(game, players);
          this.pacer.start(game, this.now());
          this.playGame(game, players)
            .catch((e) => this.notPlayed(game, `its game failed: ${e && e.message ? e.message : e}`))
            .then((record) => {
              this.running.delete(game);
              for (const worker of Object.values(players)) worker.terminate("the game is over");
              const show = record.unplayed === ABANDONED ? () => (this.state[game] = 3) : () => this.showEnd(game, record);
              this.pacer.end(game, this.now(), show);
              more();
              this.show();
            });
        }
        if (!this.running.size) resolve();
      };
      more();
    });
  }

  notPlayed(game, why) {
    const task = this.tasks[game];
    const start = task.opening.start;
    return { black: task.black.id, white: task.white.id, date: new Date(), start, final: start, moves: [], forfeit: null, unplayed: why };
  }

  // One game, as the referee plays it: the opening's moves, then each side
  // asked only when it can move, a pass for a side that cannot, and a
  // forfeit for an answer that is no legal move or a module that fails.
  async playGame(game, players) {
    const task = this.tasks[game];
    // A player that cannot be started costs its game, which is not played:
    // no forfeit, nobody's move failed.
    const starts = await Promise.allSettled([players.X.call("info"), players.O.call("info")]);
    if (this.stopRequested) return this.notPlayed(game, ABANDONED);
    const failed = starts.findIndex((s) => s.status === "rejected");
    if (failed >= 0) {
      const label = failed === 0 ? task.black.id : task.white.id;
      return this.notPlayed(game, `${label} could not be started: ${withoutLabel(label, starts[failed].reason.message)}`);
    }
    const record = { ...this.notPlayed(game, ""), date: new Date() };
    const session = `watch-${this.id}-${game}`;
    let p = task.opening.start;
    const add = (move) => {
      const after = rules.play(p, move.square);
      record.moves.push(move);
      this.pacer.move(game, this.now(), () => this.showMove(game, move, after));
      this.show();
      p = after;
    };
    for (const square of task.opening.moves) add({ colour: p.toMove, square, opening: true });
    while (!rules.gameOver(p)) {
      if (!rules.legalMoves(p).length) {
        add({ colour: p.toMove, square: "pass" });
        continue;
      }
      const label = p.toMove === "X" ? task.black.id : task.white.id;
      let answer;
      try {
        answer = await players[p.toMove].call("move", { session, position: rules.formatPosition(p) });
      } catch (e) {
        answer = { failure: "crash", reason: `crashed (${withoutLabel(label, e.message)})` };
      }
      if (this.stopRequested) return this.notPlayed(game, ABANDONED);
      const forfeit = judgeAnswer(answer, p);
      if (forfeit) {
        record.forfeit = forfeit;
        break;
      }
      add({ colour: p.toMove, square: rules.parseSquare(answer.square), remark: answer.remark, score: answer.score, seconds: answer.seconds });
    }
    record.final = p;
    return record;
  }

  // The display: shows what is due, and comes back when the next is.
  show() {
    if (this.finished) return;
    if (this.stopRequested) this.pacer.unpace();
    const next = this.pacer.run(this.now());
    clearTimeout(this.timer);
    this.timer = null;
    if (this.played && this.pacer.idle()) {
      this.finish();
      return;
    }
    if (next !== null) this.timer = setTimeout(() => this.show(), Math.max(0, next - this.now()));
  }

  finish() {
    if (this.stopRequested) this.state = this.state.map((s) => (s === 2 ? s : 3));
    this.stopped = this.stopRequested;
    this.finished = true;
    this.seconds = (this.now() - this.started) / 1000;
    const data = { standings: this.standingsJson(), seconds: this.seconds, stopped: this.stopped, games: this.gamesJson() };
    if (this.failure) data.failure = this.failure;
    this.push("done", data);
  }

  engine(label) {
    return this.engines.find((e) => e.id === label) || null;
  }

  // The engine whose values game `game`'s graph draws: black's when it
  // gives values, else white's; null when neither does.
  graphPlayer(game) {
    const task = this.tasks[game];
    return [task.black, task.white].find((e) => e.report.carrier !== null) || null;
  }

  // The value of the position after a move, for black, when the mover's
  // values are of the graph player's kind; null otherwise.
  moverValue(game, move) {
    const graph = this.graphPlayer(game);
    if (move.opening || move.square === "pass" || !graph) return null;
    const task = this.tasks[game];
    const mover = move.colour === "X" ? task.black : task.white;
    if (mover.report.carrier !== graph.report.carrier) return null;
    const value = readValue(mover.report, { score: move.score ?? null, remark: move.remark || "" });
    if (value === null || value === undefined) return null;
    return move.colour === "X" ? value : -value;
  }

  showMove(game, move, after) {
    const data = rules.positionJson(after);
    data.game = game;
    data.move = rules.moveJson(move, this.boardsShown[game]);
    this.boardsShown[game] = after;
    this.lastMoves[game] = data.move;
    this.state[game] = 1;
    data.value = this.moverValue(game, move);
    this.values[game].push(data.value);
    this.push("move", data);
  }

  showEnd(game, record) {
    const task = this.tasks[game];
    const played = !record.unplayed;
    if (played) {
      const black = this.engines.indexOf(task.black);
      const white = this.engines.indexOf(task.white);
      const score = recordBlackScore(record);
      this.pairs[black][white].add(score, 64 - score);
      this.pairs[white][black].add(64 - score, score);
      if (this.engines.length === 2) {
        const first = total(this.pairs, 0);
        this.eloHistory.push({ ...eloJson(first), games: first.games() });
      }
    }
    this.records[game] = record;
    this.boardsShown[game] = record.final;
    this.state[game] = 2;
    ++this.done;
    const data = { game, black: task.black.id, white: task.white.id, result: played ? describeResult(record) : "not played",
                   done: this.done, total: this.tasks.length, standings: this.standingsJson() };
    if (record.forfeit) data.forfeit = record.forfeit.reason;
    if (!played) data.forfeit = record.unplayed;
    if (played) data.winner = winner(record);
    if (this.engines.length === 2) data.elo_history = this.eloHistory;
    this.push("game", data);
  }

  standingsJson() {
    const order = rankPlayers(this.pairs);
    const rows = order.map((row) => {
      const score = total(this.pairs, row);
      return {
        id: this.engines[row].id,
        name: this.engines[row].name,
        against: order.map((column) => (row === column ? null : scoreJson(this.pairs[row][column]))),
        total: scoreJson(score),
        elo: eloJson(score),
      };
    });
    const forfeits = [];
    this.records.forEach((record, i) => {
      if (this.state[i] === 2 && record.forfeit) {
        const loser = record.forfeit.loser === "X" ? record.black : record.white;
        forfeits.push({ game: i, text: `${loser} ${record.forfeit.reason}` });
      }
    });
    return { rows, forfeits, games_per_pairing: this.options.gamesPerPairing, done: this.done, total: this.tasks.length };
  }

  gamesJson() {
    return this.tasks.map((task, i) => {
      const graph = this.graphPlayer(i);
      const game = {
        black: task.black.id,
        white: task.white.id,
        state: STATES[this.state[i]],
        graph: graph ? { engine: graph.id, unit: graph.report.carrier === "score" ? "discs" : "evaluation" } : null,
      };
      if (this.state[i] === 2) {
        const record = this.records[i];
        game.result = record.unplayed ? "not played" : describeResult(record);
        if (!record.unplayed) game.winner = winner(record);
        if (record.forfeit) game.forfeit = record.forfeit.reason;
        if (record.unplayed) game.forfeit = record.unplayed;
        game.values = this.values[i];
      }
      return game;
    });
  }

  // GET /api/watch/N: the whole state shown now.
  snapshot() {
    const playing = [];
    this.state.forEach((state, i) => {
      if (state !== 1) return;
      playing.push({ ...rules.positionJson(this.boardsShown[i]), game: i, move: this.lastMoves[i], values: this.values[i] });
    });
    const snapshot = {
      id: this.id,
      players: this.engines.map((e) => ({ id: e.id, name: e.name })),
      games: this.gamesJson(),
      pace_ms: this.options.pace,
      stopped: this.stopped,
      elo_history: this.eloHistory,
      jobs: this.boards,
      playing,
      finished: this.finished,
      standings: this.standingsJson(),
    };
    if (this.failure) snapshot.failure = this.failure;
    return JSON.parse(JSON.stringify(snapshot));
  }

  // Finished game `game` (0, 1, ...) as GGF; null while it is not shown
  // over or when it was not played.
  gameGgf(game) {
    const record = this.records[game];
    if (this.state[game] !== 2 || !record || record.unplayed) return null;
    const forfeit = record.forfeit ? { blackScore: recordBlackScore(record), timedOut: false } : null;
    return formatGgf({ ...record, forfeit });
  }

  push(type, data) {
    const text = JSON.stringify(data);
    for (const listener of this.listeners) listener.deliver(type, text);
  }

  // The events as GET /api/watch/N/events sends them: the snapshot first,
  // then every event after it, each to `handlers[type](data)`; the stream
  // ends after "done" (after the snapshot of a match already finished).
  // Returns { close() }.
  events(handlers) {
    const listener = { open: true };
    listener.deliver = (type, text, last = type === "done") => {
      if (last) this.listeners.delete(listener);
      // Later, as a stream delivers: never inside the caller's own call.
      queueMicrotask(() => {
        if (!listener.open) return;
        if (last) listener.open = false;
        if (handlers[type]) handlers[type](JSON.parse(text));
      });
    };
    this.listeners.add(listener);
    listener.deliver("snapshot", JSON.stringify(this.snapshot()), this.finished);
    return {
      close: () => {
        listener.open = false;
        this.listeners.delete(listener);
      },
    };
  }
}
