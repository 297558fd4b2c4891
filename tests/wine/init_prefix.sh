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
# Registry settings that the windows of the plug-ins need (Japanese fonts,
# captions drawn by wine); imported on every run so older prefixes get them.
# regedit reads Unicode .reg files as UTF-16LE with a byte-order mark.
reg="$WINEPREFIX/japanese_ui.reg"
{ printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE "$(dirname "$0")/japanese_ui.reg"; } > "$reg"
/usr/lib/wine/wine64 regedit /S "Z:${reg//\//\\}"
/usr/lib/wine/wineserver -w || true
echo "wine prefix ready: $WINEPREFIX"
