#!/usr/bin/env bash
# The Windows installer under wine, in a temporary prefix (a clone of the
# test prefix):
#   windows_installer.sh SETUP_EXE TEST_PREFIX WORK
# installs silently, runs "reversi --version" through the user's PATH from the
# installed place, uninstalls silently and finds nothing of it left: no file,
# no Start-menu entry, no registry key, no PATH entry.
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
[ -f "$menu/Reversi web page.lnk" ] || { echo "no Start-menu entry for the web page" >&2; exit 1; }
version=$(cd "$work" && "$wine" cmd /c reversi --version | tr -d '\r')
echo "$version" | grep -Eq '^reversi [0-9]+\.[0-9]+\.[0-9]+ ' ||
  { echo "reversi --version through PATH: \"$version\"" >&2; exit 1; }
path=$("$wine" reg query 'HKCU\Environment' /v Path | tr -d '\r')
case "$path" in
  *'\AppData\Local\Programs\Reversi\bin'*) ;;
  *) echo "the user's PATH lacks the installed bin folder: \"$path\"" >&2; exit 1 ;;
esac
"$wine" reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Reversi' >/dev/null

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
echo "installed ($version, through PATH), uninstalled, nothing left behind"
