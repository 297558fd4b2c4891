// Where a match stands, for the Watch in the browser, counted as the match
// runner counts it: each player's score against each other
// (host/match/score.h), the ranking of the crosstable
// (host/report/crosstable.cpp RankPlayers), the Elo estimate with its 95%
// interval (host/match/elo.cpp), and their JSON as the server's Watch sends
// it (host/web/watch_run.cpp).

const MIN_INTERVAL_SAMPLES = 10;

export class Score {
  constructor() {
    Object.assign(this, { wins: 0, draws: 0, losses: 0, discsFor: 0, discsAgainst: 0 });
  }

  games() {
    return this.wins + this.draws + this.losses;
  }

  points() {
    return this.wins + 0.5 * this.draws;
  }

  add(own, other) {
    if (own > other) ++this.wins;
    else if (own < other) ++this.losses;
    else ++this.draws;
    this.discsFor += own;
    this.discsAgainst += other;
  }

  plus(other) {
    this.wins += other.wins;
    this.draws += other.draws;
    this.losses += other.losses;
    this.discsFor += other.discsFor;
    this.discsAgainst += other.discsAgainst;
    return this;
  }
}

// pairs[i][j]: player i against player j.
export function emptyPairs(players) {
  return Array.from({ length: players }, () => Array.from({ length: players }, () => new Score()));
}

export function total(pairs, player) {
  return pairs[player].reduce((sum, score) => sum.plus(score), new Score());
}

// Best first: points, then the disc difference; ties keep their order.
export function rankPlayers(pairs) {
  const totals = pairs.map((_, i) => total(pairs, i));
  return totals
    .map((_, i) => i)
    .sort((a, b) => {
      const ta = totals[a];
      const tb = totals[b];
      if (ta.points() !== tb.points()) return tb.points() - ta.points();
      const da = ta.discsFor - ta.discsAgainst;
      const db = tb.discsFor - tb.discsAgainst;
      return da === db ? a - b : db - da;
    });
}

function eloOrInfinity(score) {
  if (score <= 0) return -Infinity;
  if (score >= 1) return Infinity;
  return -400 * Math.log10(1 / score - 1);
}

// { score, elo, low, high, noInterval } of a player's results; noInterval
// says why there is no interval ("" when there is one).
export function estimateElo(wins, draws, losses) {
  const estimate = { score: 0.5, elo: null, low: null, high: null, noInterval: "" };
  const games = wins + draws + losses;
  if (games === 0) return estimate;
  const score = (wins + 0.5 * draws) / games;
  estimate.score = score;
  estimate.elo = eloOrInfinity(score);
  const variance = (wins * Math.pow(1 - score, 2) + draws * Math.pow(0.5 - score, 2) + losses * Math.pow(score, 2)) / games;
  if (games < MIN_INTERVAL_SAMPLES) {
    estimate.noInterval = `${games} game${games === 1 ? "" : "s"}, an interval needs ${MIN_INTERVAL_SAMPLES}`;
  } else if (!(variance > 0)) {
    // No spread in the results is not a certain score, only no measure of
    // its uncertainty.
    estimate.noInterval = "every game scored the same";
  } else {
    const margin = 1.959964 * Math.sqrt(variance / games);
    estimate.low = eloOrInfinity(score - margin);
    estimate.high = eloOrInfinity(score + margin);
  }
  return estimate;
}

// JSON has no infinities: those go as the strings "+inf" and "-inf".
function optionalNumber(value) {
  if (value === null) return null;
  if (value === Infinity) return "+inf";
  if (value === -Infinity) return "-inf";
  return value;
}

export function scoreJson(score) {
  return {
    wins: score.wins,
    draws: score.draws,
    losses: score.losses,
    games: score.games(),
    points: score.points(),
    discs_for: score.discsFor,
    discs_against: score.discsAgainst,
  };
}

export function eloJson(score) {
  if (score.games() === 0) return null;
  const elo = estimateElo(score.wins, score.draws, score.losses);
  return { elo: optionalNumber(elo.elo), low: optionalNumber(elo.low), high: optionalNumber(elo.high), no_interval: elo.noInterval };
}
