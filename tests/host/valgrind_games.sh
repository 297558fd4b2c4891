#!/usr/bin/env bash
# Every plug-in plays whole games under valgrind, the host, its game
# processes and the plug-in workers all checked: Kite against Otter and
# Bramble against Ember, two games each.  Fails on any memory error or
# definite leak that valgrind reports in any of the processes.
#
#   valgrind_games.sh REVERSI PLUGIN_DIR WORK_DIR
set -euo pipefail
reversi=$1
plugins=$2
work=$3
if ! command -v valgrind >/dev/null; then
  echo "valgrind is not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
rm -rf "$work"
mkdir -p "$work"
status=0
for pair in "Kite.rvs Otter.rvs" "Bramble.zug Ember.zug"; do
  read -r a b <<<"$pair"
  # Workers are exec'd reversi-worker, followed with --trace-children; a log a
  # process.  With -q a log holds errors only.
  if ! valgrind -q --error-exitcode=1 --trace-children=yes --leak-check=full \
    --errors-for-leak-kinds=definite --log-file="$work/%p.log" \
    "$reversi" match "$plugins/$a" "$plugins/$b" --games 2 --jobs 1 --time-limit 120 \
    >"$work/match.txt" 2>&1; then
    echo "match $a $b failed:" >&2
    cat "$work/match.txt" >&2
    status=1
  fi
  if grep -q '^forfeits:' "$work/match.txt"; then
    echo "match $a $b had forfeits:" >&2
    cat "$work/match.txt" >&2
    status=1
  fi
done
for log in "$work"/*.log; do
  if [ -s "$log" ]; then
    echo "valgrind reported errors in $log:" >&2
    cat "$log" >&2
    status=1
  fi
done
echo "$(ls "$work"/*.log | wc -l) processes checked"
exit $status
