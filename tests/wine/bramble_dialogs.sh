#!/usr/bin/env bash
# Bramble's settings and about dialogs under wine (either build: see
# run_wine.sh), on a virtual X screen, used as a person would:
# zug_dialog_host.exe calls the plug-in's exports with its main window as
# owner, dialog_driver.exe finds the dialogs, types into their fields,
# presses their buttons and answers the message boxes, and the registry is
# read back with `reg query`.
#
#   bramble_dialogs.sh SCENARIO HOST_EXE DRIVER_EXE PLUGIN ARTIFACT_DIR
#
# SCENARIO: first-use | depth-zero | cancel-after-error | stored-values | about
# Screenshots (PNG) of the dialogs and of a message box go to ARTIFACT_DIR.
# Needs WINEPREFIX set up by init_prefix.sh.  Anything missing is a failure.
set -euo pipefail
scenario=$1 host=$2 driver=$3 plugin=$4 artifacts=$5
here=$(cd "$(dirname "$0")" && pwd)
: "${WINEPREFIX:?WINEPREFIX must name the test prefix}"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

for tool in Xvfb xwd convert iconv; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (run scripts/install-deps.sh)"
done
for file in "$host" "$driver" "$plugin"; do
  [ -f "$file" ] || fail "$file is missing"
done
# shellcheck source=japanese_locale.sh
source "$here/japanese_locale.sh"
mkdir -p "$artifacts"

settings="設定 - Bramble"
about="ﾊﾞｰｼﾞｮﾝ情報 - Bramble"
error_box="設定ｴﾗｰ"
key='HKCU\Software\Larchwood\ZUG\Bramble'

work=$(mktemp -d)
host_pid=""
xvfb_pid=""
cleanup() {
  local status=$?
  if [ -n "$host_pid" ] && kill -0 "$host_pid" 2>/dev/null; then
    kill -KILL "$host_pid" 2>/dev/null || true
    wait "$host_pid" 2>/dev/null || true
    status=1
  fi
  # The prefix is this test's alone while it runs (RESOURCE_LOCK): end what
  # wine still runs in it for the virtual screen before the screen goes.
  if [ -n "$xvfb_pid" ]; then
    if [ "$status" -eq 0 ]; then
      timeout 30 /usr/lib/wine/wineserver -w || /usr/lib/wine/wineserver -k || true
    else
      /usr/lib/wine/wineserver -k || true
    fi
    kill "$xvfb_pid" 2>/dev/null || true
  fi
  if [ "$status" -ne 0 ] && [ -f "$work/host.out" ]; then
    echo "--- host output" >&2
    cat "$work/host.out" "$work/host.err" >&2 || true
  fi
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT

# A virtual X screen on a free display.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"

wine() { "$here/run_wine.sh" "$@"; }

# Starts the host with the given steps in the background.
# The script is run directly, not through wine(), so that $host_pid is the
# host's own process (run_wine.sh execs wine): killing it on a failure then
# ends the host even while it is still starting, before the wine server
# knows it.
start_host() {
  "$here/run_wine.sh" "$host" "$plugin" "$@" >"$work/host.out" 2>"$work/host.err" &
  host_pid=$!
}

# Waits for the host to end and checks the results it printed.
expect_host() {
  local expected=$1
  wait "$host_pid" || fail "the host failed: $(cat "$work/host.err")"
  host_pid=""
  local got
  got=$(tr -d '\r' <"$work/host.out")
  [ "$got" = "$expected" ] || fail "the host printed '$got', expected '$expected'"
}

drive() { wine "$driver" "$@" | tr -d '\r'; }

# Waits for a dialog and keeps its description in $description.
description=""
wait_for() {
  description=$(drive wait "$1") || fail "no dialog '$1': $description"
}

# The text of control ID in $description.
control_text() {
  awk -v id="$1" '$1 == "control" && $2 == id { $1 = $2 = $3 = $4 = ""; sub(/^ +/, ""); print; exit }' \
    <<<"$description"
}

expect_field() {
  local got
  got=$(control_text "$1")
  [ "$got" = "$2" ] || fail "field $1 shows '$got', expected '$2'"
}

expect_shown() {
  grep -qF -- "$1" <<<"$description" || fail "'$1' is not shown:
$description"
}

expect_owner() {
  local got
  got=$(awk '$1 == "owner" { $1 = ""; sub(/^ +/, ""); print }' <<<"$description")
  [ "$got" = "$1" ] || fail "the dialog's owner is '$got', expected '$1'"
}

# Screenshot of the screen cut to the windows described in the arguments.
screenshot() {
  local name=$1
  shift
  local left=9999 top=9999 right=0 bottom=0
  for window in "$@"; do
    read -r _ x y w h <<<"$(grep '^window ' <<<"$window")"
    ((x < left)) && left=$x
    ((y < top)) && top=$y
    ((x + w > right)) && right=$((x + w))
    ((y + h > bottom)) && bottom=$((y + h))
  done
  left=$((left > 8 ? left - 8 : 0))
  top=$((top > 8 ? top - 8 : 0))
  sleep 1 # let the last paint reach the screen
  xwd -root -silent | convert xwd:- -crop "$((right - left + 8))x$((bottom - top + 8))+$left+$top" +repage \
    "$artifacts/$name.png"
  [ -s "$artifacts/$name.png" ] || fail "no screenshot $name.png"
  echo "screenshot: $artifacts/$name.png"
}

# The registry key as `reg query` shows it ("missing" when it is not there).
registry() {
  local shown
  if shown=$(wine reg query "$key" 2>/dev/null); then
    iconv -f CP932 -t UTF-8 <<<"$shown" | tr -d '\r'
  else
    echo missing
  fi
}

expect_registry() {
  local shown
  shown=$(registry)
  local name value
  for pair in "$@"; do
    name=${pair%=*} value=${pair#*=}
    grep -qE "^ +$name +REG_DWORD +$value\$" <<<"$shown" || fail "registry: $name is not $value:
$shown"
  done
}

expect_no_key() {
  local shown
  shown=$(registry)
  [ "$shown" = "missing" ] || fail "the key exists:
$shown"
}

reset_registry() { wine reg delete "$key" /f >/dev/null 2>&1 || true; }

# Stores a DWORD value.  wine's reg has been seen to fail now and then on a
# loaded machine, with nothing said: it gets a second try, then a failure
# that says which value.
store_dword() {
  local name=$1 value=$2 output
  for _ in 1 2; do
    output=$(wine reg add "$key" /v "$name" /t REG_DWORD /d "$value" /f 2>&1) && return 0
    sleep 1
  done
  fail "reg add $name=$value failed: $output"
}

case "$scenario" in
  first-use)
    # No key yet: the dialog shows the defaults and OK creates the key.
    reset_registry
    start_host setup
    wait_for "$settings"
    expect_field 1002 5
    expect_field 1003 13
    expect_field 1011 13
    expect_shown "基本設定"
    expect_shown "探索する深さ"
    expect_shown "完全先読みを行う残りの空き"
    expect_shown "必勝先読みを行う残りの空き"
    expect_shown "ｷｬﾝｾﾙ"
    expect_owner "Zug dialog host"
    screenshot bramble_settings_dialog "$description"
    drive click "$settings" 1
    drive gone "$settings"
    expect_host "zug_setup 1"
    expect_registry Depth=0x5 AllSettingDepth=0xd AllSettingForWinDepth=0xd
    ;;

  depth-zero)
    # Depth 0: the first message, the dialog stays open with the text, and
    # nothing is stored (a second dialog in the same process shows 5 again).
    reset_registry
    start_host setup setup
    wait_for "$settings"
    drive set "$settings" 1002 0
    drive click "$settings" 1
    dialog=$description
    wait_for "$error_box"
    expect_shown "探索する深さは 1 以上でなければなりません"
    expect_owner "$settings"
    grep -qE '^control -?[0-9]+ Static:icon 1 ' <<<"$description" || fail "no icon in the message box"
    screenshot bramble_settings_error "$dialog" "$description"
    drive click "$error_box" "$(awk '$1 == "control" && $3 == "Button" { print $2; exit }' <<<"$description")"
    drive gone "$error_box"
    wait_for "$settings"
    expect_field 1002 0
    drive click "$settings" 2
    drive gone "$settings"
    wait_for "$settings"
    expect_field 1002 5
    drive click "$settings" 2
    expect_host "zug_setup 0
zug_setup 0"
    expect_no_key
    ;;

  cancel-after-error)
    # Depth 3 and AllSettingDepth -1: the second message; Depth is 3 at once,
    # but Cancel makes zug_setup return 0 without saving anything.
    reset_registry
    start_host setup setup
    wait_for "$settings"
    drive set "$settings" 1002 3
    drive set "$settings" 1003 -1
    drive click "$settings" 1
    wait_for "$error_box"
    expect_shown "完全先読みは 0 以上でなければなりません"
    drive click "$error_box" "$(awk '$1 == "control" && $3 == "Button" { print $2; exit }' <<<"$description")"
    drive gone "$error_box"
    wait_for "$settings"
    drive click "$settings" 2
    drive gone "$settings"
    # No key to reload: the next dialog shows the Depth now in force.
    wait_for "$settings"
    expect_field 1002 3
    expect_field 1003 13
    drive click "$settings" 2
    expect_host "zug_setup 0
zug_setup 0"
    expect_no_key
    ;;

  stored-values)
    # Stored values that break the dialog's rules are not taken.
    reset_registry
    store_dword Depth 0
    store_dword AllSettingDepth 7
    store_dword AllSettingForWinDepth 3
    start_host setup
    wait_for "$settings"
    expect_field 1002 5
    expect_field 1003 7
    expect_field 1011 13
    drive click "$settings" 2
    expect_host "zug_setup 0"
    expect_registry Depth=0x0 AllSettingDepth=0x7 AllSettingForWinDepth=0x3
    ;;

  about)
    # Esc and the close box leave the about dialog open; OK closes it.
    start_host about
    wait_for "$about"
    expect_shown "Tessera Think Library - Bramble"
    expect_owner "Zug dialog host"
    screenshot bramble_about_dialog "$description"
    [ "$(drive key "$about" escape)" = "open" ] || fail "Esc closed the about dialog"
    [ "$(drive close "$about")" = "open" ] || fail "the close box closed the about dialog"
    drive click "$about" 1
    drive gone "$about"
    expect_host "zug_about 1"
    ;;

  *)
    fail "unknown scenario $scenario"
    ;;
esac
echo "$scenario: passed"
