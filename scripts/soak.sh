#!/usr/bin/env bash
# Soak: each engine plays GAMES complete games against Otter through the host,
# with a time limit on every move, and the resident memory of the host, of its
# game processes and of every plug-in worker is sampled from /proc while the
# games run.  Fails when a match reports a forfeit (an illegal move, a crash, a
# time-out), exits with an error, or leaves fewer records than games.
#
#   scripts/soak.sh [GAMES] [TIME_LIMIT_SECONDS]      (default 200 and 5)
#
# Environment: BUILD (default build/linux-only; the host and the plug-ins are
# built there if missing), ENGINES (default "Kite Bramble Ember Otter"),
# JOBS (default 1), OUT (default $BUILD/soak).  Not part of the test run: it
# takes a long while.  Prints, per engine, VmRSS in kB at the start and at
# the end of the run: the host, the game processes, and each plug-in's workers.
set -euo pipefail
cd "$(dirname "$0")/.."
games=${1:-200}
time_limit=${2:-5}
build=${BUILD:-build/linux-only}
engines=${ENGINES:-Kite Bramble Ember Otter}
jobs=${JOBS:-1}
out=${OUT:-$build/soak}
if [ $((games % 2)) -ne 0 ]; then
  echo "soak: GAMES must be even (each opening is played with both colours)" >&2
  exit 2
fi

if [ ! -x "$build/bin/reversi" ] || [ ! -e "$build/plugins/Otter.rvs" ]; then
  preset=$(basename "$build")
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j 2 --target reversi Kite_plugin Otter_plugin Bramble_plugin \
    Ember_plugin
fi
reversi=$(realpath "$build/bin/reversi")
plugins=$(realpath "$build/plugins")
mkdir -p "$out"
out=$(realpath "$out")

# Runs the host (the arguments: a command and its output file) and samples
# the tree under it every 50 ms, a line per process and sample on standard
# output: seconds, role (host, game, worker), plug-in, pid, VmRSS in kB.
# Workers live for one game, so the sampling has to be quick to see them;
# the sampler starts the host so that it sees it from the start.  Exits with
# the host's status.
run_sampled() {
  python3 - "$@" <<'PY'
import os, re, subprocess, sys, time

with open(sys.argv[1], "w") as log:
    process = subprocess.Popen(sys.argv[2:], stdout=log, stderr=subprocess.DEVNULL,
                               stdin=subprocess.DEVNULL)
host = process.pid
start = time.monotonic()
plugins = {}

def read(path):
    try:
        with open(path) as f:
            return f.read()
    except OSError:
        return ""

def rss(pid):
    found = re.search(r"^VmRSS:\s+(\d+)", read(f"/proc/{pid}/status"), re.M)
    return found.group(1) if found else None

def children(pid):
    names = []
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            names += read(f"/proc/{pid}/task/{task}/children").split()
    except OSError:
        pass
    return [int(n) for n in names]

def plugin(pid):
    if pid not in plugins:
        found = re.search(r"([^/\s]+\.(?:rvs|zug))$", read(f"/proc/{pid}/maps"), re.M)
        if not found:
            return "-"  # not loaded yet: look again next time
        plugins[pid] = found.group(1)
    return plugins[pid]

while process.poll() is None:
    t = time.monotonic() - start
    tree = [("host", host)]
    for game in children(host):
        tree.append(("game", game))
        tree += [("worker", w) for w in children(game)]
    for role, pid in tree:
        kb = rss(pid)
        if kb:
            name = plugin(pid) if role == "worker" else "-"
            print(f"{t:.2f} {role} {name} {pid} {kb}")
    sys.stdout.flush()
    time.sleep(0.05)
sys.exit(process.returncode)
PY
}

# Start and end figures of one role (and plug-in) from a samples file.  The
# host lives for the whole run: its first sample once games run (before, it
# may still be starting) and its last.  Game processes
# and workers live for one game each: the mean of the peaks of the first five
# and of the last five.  And the largest sample of all.
summarise() {
  awk -v role="$2" -v plugin="$3" '
    $2 == "game" { games_seen = 1 }
    role == "host" && !games_seen { next }
    $2 == role && (plugin == "" || $3 == plugin) {
      if (!($4 in peak)) order[n++] = $4
      if ($5 > peak[$4]) peak[$4] = $5
      if (first == "") first = $5
      last = $5
      if ($5 > max) max = $5
    }
    function mean(from, to,   i, sum) {
      for (i = from; i < to; i++) sum += peak[order[i]]
      return int(sum / (to - from))
    }
    END {
      if (n == 0) { print "none"; exit }
      if (role == "host") { printf "start %s end %s max %s", first, last, max; exit }
      k = n < 10 ? int((n + 1) / 2) : 5
      printf "start %s end %s max %s (%d processes)", mean(0, k), mean(n - k, n), max, n
    }' "$1"
}

status=0
for engine in $engines; do
  dir="$out/$engine"
  rm -rf "$dir"
  mkdir -p "$dir/records"
  echo "== $engine vs Otter: $games games, --time-limit $time_limit"
  started=$SECONDS
  case $engine in
    Kite | Otter) file="$plugins/$engine.rvs" ;;
    *) file="$plugins/$engine.zug" ;;
  esac
  result=0
  run_sampled "$dir/match.txt" "$reversi" match "$file" "$plugins/Otter.rvs" --games "$games" \
    --jobs "$jobs" --time-limit "$time_limit" --records "$dir/records" >"$dir/samples.txt" ||
    result=$?
  seconds=$((SECONDS - started))
  records=$(find "$dir/records" -name '*.ggf' | wc -l)
  cat "$dir/match.txt"
  echo "exit status $result, $records records, ${seconds}s"
  echo "VmRSS kB, host:            $(summarise "$dir/samples.txt" host "")"
  echo "VmRSS kB, game processes:  $(summarise "$dir/samples.txt" game "")"
  for plugin in $(awk '$2 == "worker" && $3 != "-" {print $3}' "$dir/samples.txt" | sort -u); do
    printf 'VmRSS kB, %-15s %s\n' "$plugin workers:" "$(summarise "$dir/samples.txt" worker "$plugin")"
  done
  if [ "$result" -ne 0 ] || grep -q '^forfeits:' "$dir/match.txt" || [ "$records" -ne "$games" ]; then
    echo "soak: $engine FAILED (see $dir)" >&2
    status=1
  fi
done
exit $status
