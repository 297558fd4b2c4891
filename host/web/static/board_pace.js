// The pace of the Watch's boards in the browser, kept as the server keeps it
// (host/web/board_pace.h): the games run as fast as their engines play and
// what they report is shown later, each board on its own clock: a board's
// moves at least `pace` apart (its final position shown for one pace too),
// whatever the other boards do, and at most `boards` games on show at once,
// taken in schedule order as boards come free.  Times (milliseconds) are
// given, never read, so the schedule can be checked without waiting.

export class BoardPace {
  constructor(boards, pace) {
    this.pace = pace;
    this.unpaced = false;
    this.free = []; // when each free board came free, earliest first
    for (let i = 0; i < Math.max(1, boards); ++i) this.free.push(-Infinity);
    this.games = new Map(); // game -> its board, until its end is shown
  }

  of(game, now) {
    if (!this.games.has(game)) {
      this.games.set(game, { started: now, onShow: false, shownSince: 0, lastShown: null, items: [] });
    }
    return this.games.get(game);
  }

  // Game `game` has started at `now`: it goes on a board once one is free.
  start(game, now) {
    this.of(game, now);
  }

  // What to show of a move of `game` that came at `now`.
  move(game, now, show) {
    this.of(game, now).items.push({ came: now, show, end: false });
  }

  // What to show of the end of `game`: after its last move, for which it
  // frees its board.
  end(game, now, show) {
    this.of(game, now).items.push({ came: now, show, end: true });
  }

  // From now on everything is due at once, every game on a board (Stop).
  unpace() {
    this.unpaced = true;
    this.pace = 0;
  }

  idle() {
    return this.games.size === 0;
  }

  // The games by schedule order, as the server's map keeps them.
  ordered() {
    return [...this.games.entries()].sort((a, b) => a[0] - b[0]);
  }

  takeBoards() {
    for (const [, board] of this.ordered()) {
      if (board.onShow) continue;
      if (!this.free.length && !this.unpaced) return; // the later games wait, in order
      let since = board.started;
      if (this.free.length) since = Math.max(since, this.free.shift());
      board.onShow = true;
      board.shownSince = since;
    }
  }

  due(board) {
    const after = board.lastShown !== null ? board.lastShown + this.pace : board.shownSince;
    return Math.max(board.items[0].came, after);
  }

  // Runs, in order, everything due by `now`; returns when the next is due,
  // null when nothing waits to be shown.
  run(now) {
    for (;;) {
      this.takeBoards();
      let next = null;
      let nextDue = Infinity;
      for (const [game, board] of this.ordered()) {
        if (!board.onShow || !board.items.length) continue;
        const due = this.due(board);
        if (due < nextDue) {
          nextDue = due;
          next = game;
        }
      }
      if (next === null) return null;
      if (nextDue > now) return nextDue;
      const board = this.games.get(next);
      const item = board.items.shift();
      board.lastShown = nextDue;
      if (item.end) {
        this.games.delete(next);
        if (!this.unpaced) {
          this.free.push(nextDue);
          this.free.sort((a, b) => a - b);
        }
      }
      item.show();
    }
  }
}
