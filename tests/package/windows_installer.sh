#!/usr/bin/env bash
# The Windows installer under wine, in a temporary prefix (a clone of the
# test prefix):
#   windows_installer.sh SETUP_EXE TEST_PREFIX WORK
# installs silently, runs "reversi --version" through the user's PATH from the
# installed place, finds the Start-menu entries and the uninstall entry's
# publisher and size; the uninstaller refuses (status 2, nothing removed)
# while reversi.exe serve runs from the installed place; once it has ended,
# uninstalls silently and finds nothing of it left: no file, no Start-menu
# entry, no registry key, no PATH entry.
set -euo pipefail
setup=$1 source_prefix=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
export WINEPREFIX="$work/prefix" WINEDEBUG=-all
# No Linux desktop entries for the Start-menu shortcuts (winemenubuilder).
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
wine=/usr/lib/wine/wine64
# The system's DLLs hard-linked (wine never writes them), the rest copied.
mkdir -p "$WINEPREFIX"
# The test prefix may be in use by other tests meanwhile (wine rewrites its
# registry files by renaming): tar's "file changed as we read it" (status 1)
# is no fault of the copy.
{ tar -C "$source_prefix" --exclude=./drive_c/windows/system32 \
    --exclude=./drive_c/windows/syswow64 --warning=no-file-changed -cf - . || [ $? -eq 1 ]; } |
  tar -C "$WINEPREFIX" -xf -
cp -al "$source_prefix/drive_c/windows/system32" "$source_prefix/drive_c/windows/syswow64" \
  "$WINEPREFIX/drive_c/windows/"
trap '/usr/lib/wine/wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
user_dir="$WINEPREFIX/drive_c/users/$(id -un)"
installed="$user_dir/AppData/Local/Programs/Reversi"
menu="$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Reversi"
snapshot() { find "$WINEPREFIX/drive_c" -newer "$work/before" ! -type d | sort; }
touch "$work/before"
sleep 1

"$wine" "$setup" /S
/usr/lib/wine/wineserver -w
for file in bin/reversi.exe bin/reversi-worker.exe bin/reversi-worker-i686.exe plugins/Kite.rvs \
  plugins/i686/Kite.rvs Uninstall.exe; do
  [ -f "$installed/$file" ] || { echo "not installed: $file" >&2; exit 1; }
done
for entry in "Reversi web page" "Reversi command prompt" "Uninstall Reversi"; do
  [ -f "$menu/$entry.lnk" ] || { echo "no Start-menu entry \"$entry\"" >&2; exit 1; }
done
version=$(cd "$work" && "$wine" cmd /c reversi --version | tr -d '\r')
echo "$version" | grep -Eq '^reversi [0-9]+\.[0-9]+\.[0-9]+ ' ||
  { echo "reversi --version through PATH: \"$version\"" >&2; exit 1; }
path=$("$wine" reg query 'HKCU\Environment' /v Path | tr -d '\r')
case "$path" in
  *'\AppData\Local\Programs\Reversi\bin'*) ;;
  *) echo "the user's PATH lacks the installed bin folder: \"$path\"" >&2; exit 1 ;;
esac
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Reversi'
entry=$("$wine" reg query "$key" | tr -d '\r')
for value in 'Publisher +REG_SZ +The Reversi developers' 'EstimatedSize +REG_DWORD +0x[0-9a-f]+'; do
  echo "$entry" | grep -Eq "^ +$value\$" ||
    { echo "the uninstall entry lacks \"$value\":" >&2; echo "$entry" >&2; exit 1; }
done
size_kib=$(( $(echo "$entry" | sed -n 's/^ *EstimatedSize *REG_DWORD *//p') ))
actual_kib=$(du -sk "$installed" | cut -f1)
[ "$size_kib" -gt $((actual_kib / 2)) ] && [ "$size_kib" -lt $((actual_kib * 2)) ] ||
  { echo "EstimatedSize $size_kib KiB, the installed tree $actual_kib KiB" >&2; exit 1; }

# While the installed reversi.exe runs: refused, nothing removed.  In place
# (_?=), so that the status is the uninstaller's own.
"$wine" "$installed/bin/reversi.exe" serve --port 0 >"$work/serve.out" 2>&1 &
server=$!
for _ in $(seq 600); do
  grep -q 'serving on' "$work/serve.out" && break
  sleep 0.2
done
grep -q 'serving on' "$work/serve.out" || { echo "serve did not start:" >&2; cat "$work/serve.out" >&2; exit 1; }
status=0
"$wine" "$installed/Uninstall.exe" /S "_?=$(winepath="$installed"; "$wine" winepath -w "$winepath" 2>/dev/null | tr -d '\r')" || status=$?
kill "$server"
wait "$server" 2>/dev/null || true
/usr/lib/wine/wineserver -w
[ "$status" -eq 2 ] || { echo "uninstalling while reversi.exe runs: status $status, not 2" >&2; exit 1; }
for file in bin/reversi.exe plugins/Kite.rvs Uninstall.exe; do
  [ -f "$installed/$file" ] || { echo "removed while reversi.exe ran: $file" >&2; exit 1; }
done
"$wine" reg query "$key" >/dev/null || { echo "the uninstall entry removed while reversi.exe ran" >&2; exit 1; }

"$wine" "$installed/Uninstall.exe" /S
/usr/lib/wine/wineserver -w
# The uninstaller runs from a copy of itself in the temporary folder.
left=$(snapshot | grep -iv '/temp/' | grep -v '\.reg$' || true)
[ ! -e "$installed" ] || left="$left $installed"
[ ! -e "$menu" ] || left="$left $menu"
if [ -n "$left" ]; then
  echo "left behind after uninstalling:" $left >&2
  exit 1
fi
if grep -qi 'Programs\\\\Reversi\|Uninstall\\\\Reversi' "$WINEPREFIX/user.reg"; then
  grep -i 'reversi' "$WINEPREFIX/user.reg" >&2
  echo "registry entries left behind" >&2
  exit 1
fi
echo "installed ($version, through PATH); uninstalling refused while reversi.exe ran; uninstalled, nothing left behind"
