#!/usr/bin/env bash
# Shows a zug plug-in's about box under wine (either build: see run_wine.sh)
# on a virtual X display (Xvfb), checks the caption and text that the box
# shows, takes a screenshot of the screen while it is open and closes it with
# its OK button.  Fails (never skips) when a tool is missing.
#   show_about_box.sh HOST_EXE DRIVER_EXE PLUGIN CAPTION TEXT PNG [reversi]
# With "reversi", HOST_EXE is the Windows reversi.exe, asked "about PLUGIN":
# the box then comes from the plug-in's worker process.
# CAPTION and TEXT are the expected texts in UTF-8; the box text must start
# with TEXT.  The host runs with the Japanese code page 932, as the plug-in's
# Shift-JIS texts need.  The test must run alone in its wine prefix: it
# restarts the prefix's wine server so that wine's desktop opens on the
# virtual display, and stops it again before the display goes away.
set -euo pipefail
host=$1 driver=$2 plugin=$3 caption=$4 text=$5 png=$6 kind=${7:-zug_about_host}
host_words=("$plugin")
[ "$kind" != reversi ] || host_words=(about "$plugin")
wine="$(dirname "$0")/run_wine.sh"
: "${WINEPREFIX:?WINEPREFIX must name the test prefix}"

for tool in Xvfb xwd convert od fc-list; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$tool is missing (run scripts/install-deps.sh)" >&2
    exit 1
  fi
done

# The Japanese faces of the box are served by the IPA fonts (init_prefix.sh).
if ! fc-list | grep IPAPGothic >/dev/null; then  # no -q: fc-list must not die of SIGPIPE under pipefail
  echo "the IPA P Gothic font is missing (fonts-ipafont-gothic; run scripts/install-deps.sh)" >&2
  exit 1
fi

work=$(mktemp -d)
xvfb_pid="" host_pid=""
cleanup() {
  # A host still starting is not known to the wine server yet: killed itself.
  if [ -n "$host_pid" ]; then
    kill -KILL "$host_pid" 2>/dev/null || true
    wait "$host_pid" 2>/dev/null || true
  fi
  /usr/lib/wine/wineserver -k 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

/usr/lib/wine/wineserver -k 2>/dev/null || true
/usr/lib/wine/wineserver -w || true

# A display of our own: Xvfb writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
if [ ! -s "$work/display" ]; then
  echo "Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(tr -d '\n' < "$work/display")"

hex() { printf '%s' "$1" | od -An -tx1 | tr -d ' \n'; }
caption_hex=$(hex "$caption")

LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 "$wine" "$host" "${host_words[@]}" >"$work/host.txt" 2>&1 &
host_pid=$!

if ! "$wine" "$driver" wait "$caption_hex" 90 | tr -d '\r' >"$work/box.txt"; then
  echo "no window captioned '$caption' appeared; the host said:" >&2
  cat "$work/host.txt" >&2
  exit 1
fi
# Give the box a moment to paint, then photograph the whole screen.
sleep 2
mkdir -p "$(dirname "$png")"
xwd -root -silent -display "$DISPLAY" | convert xwd:- "png:$png"
"$wine" "$driver" press "$caption_hex" 1

status=0
wait "$host_pid" || status=$?
host_pid=""
tr -d '\r' <"$work/host.txt" >"$work/host.clean"

failed=0
if [ "$kind" = reversi ]; then
  # reversi about: the plug-in's description, then the box; status 0.
  if [ "$status" -ne 0 ] || ! grep -q "^${plugin##*[\\/]}: " "$work/host.clean"; then
    echo "reversi.exe about did not describe the plug-in and end well (exit status $status)" >&2
    failed=1
  fi
else
  if ! grep -qx "acp 932" "$work/host.clean"; then
    echo "the host did not run with code page 932" >&2
    failed=1
  fi
  if [ "$status" -ne 0 ] || ! grep -qx "result 1" "$work/host.clean"; then
    echo "zug_about did not return IDOK (1) after OK (exit status $status)" >&2
    failed=1
  fi
fi
if ! grep -qx "caption $caption_hex" "$work/box.txt"; then
  echo "the box is not captioned '$caption'" >&2
  failed=1
fi
if ! grep -q "^text $(hex "$text")" "$work/box.txt"; then
  echo "the box does not show '$text'" >&2
  failed=1
fi
if [ "$failed" -ne 0 ]; then
  cat "$work/host.clean" "$work/box.txt" >&2
  exit 1
fi
echo "about box '$caption' shown and closed with OK; screenshot: $png"
