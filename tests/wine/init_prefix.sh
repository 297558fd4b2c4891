#!/usr/bin/env bash
# Creates the wine prefix that the Windows tests share (once per build tree).
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX must name the test prefix}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -x /usr/lib/wine/wine64 ]; then
  echo "wine64 is not installed (run scripts/install-deps.sh)" >&2
  exit 1
fi
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  /usr/lib/wine/wine64 wineboot --init
  /usr/lib/wine/wineserver -w || true
fi
echo "wine prefix ready: $WINEPREFIX"
