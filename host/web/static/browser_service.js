// The engine service in the browser: the four engines as WebAssembly in Web
// Workers (engine_worker.js), answering the requests of the server's JSON API
// (host/web/web_server.h) with the same JSON, so that the page runs the same
// whether `reversi serve` or this answers it.
//
// One worker per engine for single requests (think, hints, evaluate), one per
// game against a person; `abandon(engine)` ends a search by terminating its
// worker.  Watch plays its games in workers of their own (browser_watch.js).
// Bramble's settings are kept in localStorage as the key files of its
// registry ("reversi-registry"), and every module started reads them; its
// settings dialog is worked by the engine worker's setup (settings.js shows
// it), as the server works it in a worker process (settings_api.h).
import { ApiError } from "./api_error.js";
import { emberStateValue, valueMoves, valuePosition, valueReport } from "./hints.js";
import { formatGgf, personResult, readGameText } from "./game_text.js";
import { WatchRun, readWatchRequest } from "./browser_watch.js";
import { parsePosition } from "./position_text.js";
import * as rules from "./rules.js";

// In the server's order (its plug-ins folder's, by file name): the Watch's
// players in the order the page lists them, so the same schedule.
const ENGINES = [
  { id: "Bramble", interface: "zug", settings: true },
  { id: "Ember", interface: "zug" },
  { id: "Kite", interface: "Rvs" },
  { id: "Otter", interface: "Rvs" },
];
const REGISTRY_ITEM = "reversi-registry";
const MAX_EVALUATED_POSITIONS = 128;
// The games of a match played at once, as the server's default (--jobs):
// the processors.
const JOBS = Math.max(1, navigator.hardwareConcurrency || 1);
// The settings dialog's buttons (IDOK, IDCANCEL) and the bounds of a request,
// as the server's (host/web/settings_api.cpp).
const DIALOG_BUTTONS = { ok: 1, cancel: 2 };
const MAX_SETTINGS_FIELDS = 16;
const MAX_FIELD_BYTES = 255;

// The dialog as settings_api.h answers it, from what the engine worker saw.
function settingsAnswer(id, run) {
  const controls = run.dialog ? run.dialog.controls : [];
  const fields = [];
  const buttons = [];
  controls.forEach((control, i) => {
    if (control.kind === "field") {
      const before = controls[i - 1];
      fields.push({ id: control.id, label: before && before.kind === "label" ? before.text : "", text: control.text });
    } else if (control.kind === "button" || control.kind === "default-button") {
      buttons.push({ id: control.id, text: control.text, default: control.kind !== "button" });
    }
  });
  return { engine: id, caption: run.dialog ? run.dialog.caption : "", fields, buttons, messages: run.messages,
           result: run.result, saved: run.result !== 0 && run.messages.length === 0 };
}

// A POST body's step, refused as the server refuses it.
function settingsStep(body) {
  const fields = body.fields === undefined ? {} : body.fields;
  if (typeof fields !== "object" || fields === null || Array.isArray(fields) || Object.keys(fields).length > MAX_SETTINGS_FIELDS) {
    throw new ApiError(400, `"fields" must be an object of at most ${MAX_SETTINGS_FIELDS} texts by field id, such as {"1002": "7"}`);
  }
  const step = { fields: {}, press: DIALOG_BUTTONS.ok };
  for (const [key, text] of Object.entries(fields)) {
    if (!/^-?\d+$/.test(key) || Number(key) < 0 || Number(key) > 0xffff) throw new ApiError(400, `"fields": "${key}" is not a field id`);
    if (typeof text !== "string" || new TextEncoder().encode(text).length > MAX_FIELD_BYTES || /[\x00-\x1f\x7f]/.test(text)) {
      throw new ApiError(400, `"fields": the text of field ${key} must be one line of at most ${MAX_FIELD_BYTES} bytes`);
    }
    step.fields[Number(key)] = text;
  }
  if (body.button !== undefined) {
    if (!(body.button in DIALOG_BUTTONS)) throw new ApiError(400, '"button" is "ok" or "cancel"');
    step.press = DIALOG_BUTTONS[body.button];
  }
  return step;
}

function storedRegistry() {
  try {
    return JSON.parse(localStorage.getItem(REGISTRY_ITEM) || "{}");
  } catch (e) {
    return {};
  }
}

// A worker running one engine; calls are answered in order.
class EngineWorker {
  constructor(base, engine) {
    this.engine = engine;
    this.worker = new Worker(new URL("engine_worker.js", base), { type: "module" });
    this.pending = new Map();
    this.next = 1;
    this.worker.onmessage = (event) => {
      const { id, answer, error } = event.data;
      const waiting = this.pending.get(id);
      this.pending.delete(id);
      if (error !== undefined) waiting.reject(new ApiError(502, `${engine} ${error}`));
      else waiting.resolve(answer);
    };
    this.worker.onerror = (event) => this.fail(`${engine} stopped: ${event.message || "its worker failed"}`);
  }

  call(kind, fields = {}) {
    const id = this.next++;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject });
      this.worker.postMessage({ id, engine: this.engine, kind, registry: storedRegistry(), ...fields });
    });
  }

  fail(reason) {
    for (const waiting of this.pending.values()) waiting.reject(new ApiError(502, reason));
    this.pending.clear();
  }

  terminate(reason = "the search was abandoned") {
    this.worker.terminate();
    this.fail(reason);
  }
}

export class BrowserService {
  constructor(base = document.baseURI) {
    this.base = base;
    this.workers = new Map();
    this.games = new Map();
    this.nextGame = 1;
    this.nextSession = 1;
    this.roster = null;
    this.watch = null; // the latest match
  }

  worker(engine) {
    if (!this.workers.has(engine)) this.workers.set(engine, new EngineWorker(this.base, engine));
    return this.workers.get(engine);
  }

  // Ends whatever `engine` is searching: its worker is terminated and the
  // next request starts another.
  abandon(engine) {
    const worker = this.workers.get(engine);
    if (worker) worker.terminate();
    this.workers.delete(engine);
  }

  async loadRoster() {
    if (!this.roster) {
      this.roster = Promise.all(
        ENGINES.map(async (e) => {
          const info = await this.worker(e.id).call("info");
          return { ...e, name: info.name, report: valueReport(info.name, e.interface) };
        }),
      );
    }
    return this.roster;
  }

  async engine(id) {
    const roster = await this.loadRoster();
    const found = roster.find((e) => e.id === id);
    if (!found) throw new ApiError(400, `unknown engine "${id}"; the engines are: ${roster.map((e) => e.id).join(", ")}`);
    return found;
  }

  async valuer(id) {
    const engine = await this.engine(id);
    if (!engine.report.carrier) {
      throw new ApiError(422, `${engine.id} gives no values (only its move): hints and graphs come from engines that score their positions, such as Kite, Ember and NBoard engine programs`);
    }
    return engine;
  }

  // One engine move in a session of its own (a fresh module, as a fresh
  // worker process of the server); a failed move throws.
  async move(engine, position, session) {
    const answer = await this.worker(engine.id).call("move", { session, position: rules.formatPosition(position) });
    if (answer.failure) throw new ApiError(502, `${engine.id} ${answer.reason}`);
    return answer;
  }

  async closeSession(engine, session) {
    await this.worker(engine.id).call("close", { session });
  }

  // `use(ask, askEach)`: the engine's move in a position, and its own answer
  // for every legal move (or null: it gives none).
  async withSession(engine, use) {
    const session = `s${this.nextSession++}`;
    const askEach = async (position) =>
      (await this.worker(engine.id).call("each", { session, position: rules.formatPosition(position) })).moves;
    try {
      return await use((position) => this.move(engine, position, session), askEach);
    } finally {
      this.closeSession(engine, session).catch(() => {});
    }
  }

  parse(text) {
    try {
      return parsePosition(text);
    } catch (e) {
      throw new ApiError(400, `"position": ${e.message}`);
    }
  }

  async engines() {
    const roster = await this.loadRoster();
    return {
      engines: roster.map((e) => ({ id: e.id, name: e.name, interface: e.interface, values: e.report.carrier !== null,
                                    settings: e.settings === true })),
      jobs: JOBS,
      time_limit: null,
    };
  }

  async think(id, text) {
    const engine = await this.engine(id);
    let position = this.parse(text);
    if (rules.gameOver(position)) throw new ApiError(409, "the game is over in this position");
    const answer = { engine: engine.id };
    if (!rules.legalMoves(position).length) {
      answer.passed = rules.colourName(position.toMove);
      position = rules.play(position, "pass");
    }
    const move = await this.withSession(engine, (ask) => ask(position));
    return { ...answer, side: rules.colourName(position.toMove), square: move.square, remark: move.remark, score: move.score, seconds: move.seconds };
  }

  async hints(id, text) {
    const position = this.parse(text);
    if (rules.gameOver(position)) throw new ApiError(409, "the game is over in this position");
    const engine = await this.valuer(id);
    const start = performance.now();
    const moves = await this.withSession(engine, (ask, askEach) => valueMoves(position, engine.report, ask, askEach));
    return { engine: engine.id, side: rules.colourName(position.toMove), moves, seconds: (performance.now() - start) / 1000 };
  }

  async evaluate(id, texts) {
    if (!Array.isArray(texts) || texts.length > MAX_EVALUATED_POSITIONS) {
      throw new ApiError(400, `"positions" must be a list of at most ${MAX_EVALUATED_POSITIONS} positions`);
    }
    const positions = texts.map((t) => this.parse(t));
    const engine = await this.valuer(id);
    const start = performance.now();
    const values = await this.withSession(engine, async (ask) => {
      const found = [];
      for (const p of positions) found.push(await valuePosition(p, engine.report, ask));
      return found;
    });
    return { engine: engine.id, values, seconds: (performance.now() - start) / 1000 };
  }

  // GET /api/settings/ID (no steps: the dialog opened and cancelled) and
  // POST (its fields typed, a button pressed): the engine's own dialog
  // decides; what its OK stores is kept for every module started later.
  async settings(id, steps = []) {
    const engine = await this.engine(id);
    if (!engine.settings) throw new ApiError(404, `${engine.id} has no settings`);
    const run = await this.worker(engine.id).call("setup", { steps });
    if (run.result !== 0) localStorage.setItem(REGISTRY_ITEM, JSON.stringify(run.registry));
    return settingsAnswer(engine.id, run);
  }

  // A field the dialog does not have is refused before anything is typed
  // or pressed, as the server refuses it (settings_api.h).
  async saveSettings(id, body) {
    const step = settingsStep(body || {});
    // Integer keys, in ascending order: the first unknown is the smallest.
    const named = Object.keys(step.fields);
    if (named.length) {
      const ids = (await this.settings(id)).fields.map((field) => String(field.id));
      const unknown = named.find((key) => !ids.includes(key));
      if (unknown !== undefined) {
        throw new ApiError(400, `"fields": the dialog has no field ${unknown} (its fields: ${ids.join(", ")})`);
      }
    }
    return this.settings(id, [step]);
  }

  // The server's routes, for the page's api() (api.js).
  async request(method, path, body = {}) {
    const route = `${method} ${path}`;
    let m;
    if (route === "GET /api/engines") return this.engines();
    if (route === "POST /api/think") return this.think(body.engine, body.position);
    if (route === "POST /api/hints") return this.hints(body.engine, body.position);
    if (route === "POST /api/evaluate") return this.evaluate(body.engine, body.positions);
    if (route === "POST /api/play") return this.newGame(body.engine, body.colour);
    if ((m = /^GET \/api\/play\/(\d+)$/.exec(route))) return this.game(m[1]).state();
    if ((m = /^POST \/api\/play\/(\d+)\/move$/.exec(route))) return this.game(m[1]).move(body.square);
    if ((m = /^POST \/api\/play\/(\d+)\/undo$/.exec(route))) return this.game(m[1]).undo();
    if ((m = /^POST \/api\/play\/(\d+)\/back$/.exec(route))) return this.game(m[1]).backTo(body.moves);
    if (route === "POST /api/replay") return this.replay(body.record !== undefined ? body.record : body.ggf);
    if (route === "POST /api/watch") return this.newWatch(body);
    if (route === "GET /api/watch") return this.watch ? { id: this.watch.id, finished: this.watch.finished } : { id: null };
    if ((m = /^GET \/api\/watch\/([0-9a-f]+)$/.exec(route))) return this.findWatch(m[1]).snapshot();
    if ((m = /^POST \/api\/watch\/([0-9a-f]+)\/stop$/.exec(route))) {
      const run = this.findWatch(m[1]);
      run.stop();
      return { id: run.id, stopping: true };
    }
    if ((m = /^GET \/api\/settings\/([^/]+)$/.exec(route))) return this.settings(decodeURIComponent(m[1]));
    if ((m = /^POST \/api\/settings\/([^/]+)$/.exec(route))) return this.saveSettings(decodeURIComponent(m[1]), body);
    throw new ApiError(404, `${path} is answered by reversi serve only`);
  }

  // A record's text as text (its GGF download): { text, name }.
  async text(path) {
    const m = /^\/api\/play\/(\d+)\/ggf$/.exec(path);
    if (m) return { text: this.game(m[1]).ggf(), name: `reversi-game-${m[1]}.ggf` };
    const w = /^\/api\/watch\/([0-9a-f]+)\/games\/(\d+)\/ggf$/.exec(path);
    if (w) {
      const run = this.findWatch(w[1]);
      const number = parseInt(w[2], 10);
      const ggf = number >= 1 ? run.gameGgf(number - 1) : null;
      if (ggf === null) throw new ApiError(404, `game ${w[2]} of match ${run.id} is not over or was not played`);
      return { text: ggf, name: `reversi-match-${run.id}-game-${w[2]}.ggf` };
    }
    throw new ApiError(404, `${path} is answered by reversi serve only`);
  }

  // GET /api/watch/N/events as a stream of events to `handlers`
  // ({ snapshot, move, game, done }: each called with the event's JSON);
  // returns { close() }.
  events(path, handlers) {
    const m = /^\/api\/watch\/([0-9a-f]+)\/events$/.exec(path);
    if (!m) throw new ApiError(404, `${path} is no event stream`);
    return this.findWatch(m[1]).events(handlers);
  }

  // POST /api/watch: one match at a time, as the server plays them.
  async newWatch(body) {
    const { engines, gamesPerPairing, pace } = await readWatchRequest(body, (id) => this.engine(id));
    if (this.watch && !this.watch.finished) {
      throw new ApiError(409, `match ${this.watch.id} is still being played; wait for its end`);
    }
    const options = { gamesPerPairing, pace, jobs: JOBS, processors: JOBS };
    this.watch = new WatchRun(engines, options, (engine) => new EngineWorker(this.base, engine));
    this.watch.start();
    return this.watch.snapshot();
  }

  findWatch(id) {
    if (!this.watch || this.watch.id !== id) throw new ApiError(404, `no match ${id}`);
    return this.watch;
  }

  // POST /api/replay: a record of any of the three forms, step by step.
  replay(text) {
    if (typeof text !== "string") throw new ApiError(400, '"record" must be a string');
    let game;
    try {
      game = readGameText(text);
    } catch (e) {
      throw new ApiError(422, e.message);
    }
    let p = game.start;
    const steps = game.moves.map((square, i) => {
      const move = { colour: rules.colourName(game.movers[i]) };
      move.square = square === "pass" ? "pass" : rules.squareName(square);
      move.flips = square === "pass" ? [] : rules.flips(p, square).map(rules.squareName);
      p = rules.play(p, square);
      return { ...rules.positionJson(p), move };
    });
    return { format: game.format, black: game.black, white: game.white, result: personResult(game, p),
             properties: game.properties, start: rules.positionJson(game.start), steps };
  }

  game(id) {
    const game = this.games.get(id);
    if (!game) throw new ApiError(404, `no game ${id} (it may have been closed)`);
    return game;
  }

  async newGame(engineId, colour) {
    const engine = await this.engine(engineId);
    if (colour !== "black" && colour !== "white") throw new ApiError(400, '"colour" must be "black" or "white"');
    const id = String(this.nextGame++);
    // One worker per game, so that a game's search never waits for another's.
    const worker = new EngineWorker(this.base, engine.id);
    const game = new BrowserGame(id, engine, colour === "black" ? "X" : "O", worker);
    this.games.set(id, game);
    // At most 8 open games, as the server keeps.
    if (this.games.size > 8) {
      const [oldest] = this.games.keys();
      this.games.get(oldest).close();
      this.games.delete(oldest);
    }
    await game.letEngineMove();
    return game.state();
  }
}

// A game between the person and an engine (host/web/play_session.cpp).
class BrowserGame {
  constructor(id, engine, human, worker) {
    Object.assign(this, { id, engine, human, worker });
    this.positions = [rules.startPosition()];
    this.moves = [];
    this.forfeit = null;
    this.session = `game${id}`;
    this.date = new Date();
  }

  current() {
    return this.positions[this.positions.length - 1];
  }

  add(move) {
    this.moves.push(move);
    this.positions.push(rules.play(this.current(), move.square));
  }

  close() {
    this.worker.terminate("the game was closed");
  }

  async letEngineMove() {
    while (!this.forfeit && !rules.gameOver(this.current())) {
      const p = this.current();
      if (!rules.legalMoves(p).length) {
        this.add({ colour: p.toMove, square: "pass" });
        continue;
      }
      if (p.toMove === this.human) return;
      const answer = await this.worker.call("move", { session: this.session, position: rules.formatPosition(p) });
      if (answer.failure) {
        this.forfeit = answer.reason;
        return;
      }
      this.add({ colour: p.toMove, square: rules.parseSquare(answer.square), remark: answer.remark, score: answer.score,
                 seconds: answer.seconds });
    }
  }

  async move(squareName) {
    const p = this.current();
    if (this.forfeit || rules.gameOver(p)) throw new ApiError(409, "the game is over");
    if (p.toMove !== this.human) throw new ApiError(409, "it is not your turn");
    const square = rules.parseSquare(String(squareName));
    if (square < 0) throw new ApiError(422, `"${squareName}" is not a square: a1 to h8`);
    const legal = rules.legalMoves(p);
    if (!legal.includes(square)) {
      throw new ApiError(422, `${rules.squareName(square)} is not a legal move for ${rules.colourName(this.human)}; legal: ${legal.map(rules.squareName).join(" ")}`);
    }
    this.add({ colour: this.human, square });
    await this.letEngineMove();
    return this.state();
  }

  undo() {
    if (this.forfeit) throw new ApiError(409, `${this.engine.id} has left the game: start a new one`);
    let keep = this.moves.length;
    while (keep > 0 && !(this.moves[keep - 1].colour === this.human && this.moves[keep - 1].square !== "pass")) --keep;
    if (keep === 0) throw new ApiError(409, "there is no move of yours to take back");
    --keep;
    this.moves.length = keep;
    this.positions.length = keep + 1;
    return this.state();
  }

  backTo(moves) {
    if (this.forfeit) throw new ApiError(409, `${this.engine.id} has left the game: start a new one`);
    if (!Number.isInteger(moves) || moves < 0 || moves > this.moves.length) {
      throw new ApiError(422, `the game has ${this.moves.length} moves, not ${moves}`);
    }
    const p = this.positions[moves];
    if (p.toMove !== this.human || !rules.legalMoves(p).length) throw new ApiError(422, `you are not to move after move ${moves}`);
    this.moves.length = moves;
    this.positions.length = moves + 1;
    return this.state();
  }

  state() {
    const state = rules.positionJson(this.current());
    state.id = this.id;
    state.engine = { id: this.engine.id, name: this.engine.name, values: this.engine.report.carrier !== null };
    state.human = rules.colourName(this.human);
    state.moves = [];
    state.steps = [];
    this.moves.forEach((move, i) => {
      const json = rules.moveJson(move, this.positions[i]);
      json.by = move.colour === this.human ? "human" : "engine";
      if (move.colour !== this.human && move.square !== "pass") {
        const report = this.engine.report;
        const value = report.carrier === "score" ? move.score : report.carrier === "state" ? emberStateValue(move.remark) : null;
        if (value !== null && value !== undefined) json.value = value;
      }
      state.moves.push(json);
      state.steps.push({ ...rules.positionJson(this.positions[i + 1]), move: json });
    });
    state.start = rules.positionJson(this.positions[0]);
    const over = this.forfeit !== null || rules.gameOver(this.current());
    state.over = over;
    if (this.forfeit) {
      state.forfeit = `${this.engine.id} ${this.forfeit}`;
      state.legal = [];
    }
    if (over) {
      const black = this.blackScore();
      const winner = black > 32 ? "black" : black < 32 ? "white" : null;
      state.result = `${black}-${64 - black}` + (winner ? `, ${winner} wins${this.forfeit ? " by forfeit" : ""}` : ", draw");
      state.score = { black, white: 64 - black };
      state.winner = winner;
      state.transcript = this.moves.filter((m) => m.square !== "pass").map((m) => rules.squareName(m.square)).join("");
    }
    return state;
  }

  // The game's GGF, as the server writes a game against a person.
  ggf() {
    const names = { X: this.human === "X" ? "human" : this.engine.id, O: this.human === "O" ? "human" : this.engine.id };
    return formatGgf({
      black: names.X, white: names.O, start: this.positions[0], final: this.current(), date: this.date,
      moves: this.moves.map((m) => ({ colour: m.colour, square: m.square, seconds: m.seconds || 0 })),
      forfeit: this.forfeit ? { blackScore: this.blackScore(), timedOut: false } : null,
    });
  }

  // The counts as tournaments give them (empty squares to the winner).
  blackScore() {
    if (this.forfeit) return this.human === "X" ? 64 : 0;
    const p = this.current();
    const black = rules.discs(p, "X");
    const white = rules.discs(p, "O");
    const empty = 64 - black - white;
    return black > white ? black + empty : white > black ? black : black + empty / 2;
  }
}

