#!/usr/bin/env bash
# A reversi copied away from its reversi-worker says what is missing and
# fails, for a single engine and for a match alike.
#
#   missing_worker.sh REVERSI PLUGIN
set -euo pipefail
reversi=$1
plugin=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$reversi" "$work/reversi"
expected="cannot find the worker program reversi-worker (looked for $work/reversi-worker, $(dirname "$work")/libexec/reversi/reversi-worker; it is built beside reversi and installed in libexec/reversi)"
status=0
for command in "info $plugin" "match $plugin $plugin --games 2"; do
  # shellcheck disable=SC2086
  if "$work/reversi" $command >"$work/out.txt" 2>&1; then
    echo "reversi $command succeeded without its worker program" >&2
    status=1
  elif ! grep -qF "$expected" "$work/out.txt"; then
    echo "reversi $command did not say what is missing:" >&2
    cat "$work/out.txt" >&2
    status=1
  fi
done
exit $status
