#!/usr/bin/env bash
# Creates the wine prefix that the Windows tests share (once per build tree).
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX must name the test prefix}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# $WINE: wine64 (the default) makes a 64-bit prefix; /usr/lib/wine/wine with
# WINEARCH=win32 a 32-bit one for the i686 builds.
wine=${WINE:-/usr/lib/wine/wine64}
if [ ! -x "$wine" ]; then
  echo "$wine is not installed (run scripts/install-deps.sh)" >&2
  exit 1
fi
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  "$wine" wineboot --init
  /usr/lib/wine/wineserver -w || true
fi

# Japanese text in dialogs and message boxes: a ja_JP.UTF-8 locale of the
# prefix's own (japanese_locale.sh selects it, so wine uses code page 932),
# the dialogs' Japanese fonts replaced by the IPA fonts, and wine drawing the
# window frames itself (no window manager runs under Xvfb).
if [ ! -d "$WINEPREFIX/locale/ja_JP.UTF-8" ]; then
  mkdir -p "$WINEPREFIX/locale"
  localedef -i ja_JP -f UTF-8 "$WINEPREFIX/locale/ja_JP.UTF-8" || true
  if [ ! -f "$WINEPREFIX/locale/ja_JP.UTF-8/LC_CTYPE" ]; then
    echo "cannot generate the ja_JP.UTF-8 locale (is the locales package installed?)" >&2
    exit 1
  fi
fi
for font in /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf; do
  if [ ! -f "$font" ]; then
    echo "$font is missing (install fonts-ipafont-gothic)" >&2
    exit 1
  fi
done
# The font replacements and window frames (japanese_ui.reg), imported again
# whenever the file changes.  regedit reads Unicode .reg files as UTF-16LE
# with a byte-order mark.
source_reg="$(dirname "$0")/japanese_ui.reg"
if ! cmp -s "$source_reg" "$WINEPREFIX/japanese_ui.reg.imported"; then
  reg="$WINEPREFIX/japanese_ui.reg"
  { printf '\xff\xfe'; sed 's/$/\r/' "$source_reg" | iconv -f UTF-8 -t UTF-16LE; } > "$reg"
  "$wine" regedit /S "Z:${reg//\//\\}"
  /usr/lib/wine/wineserver -w || true
  cp "$source_reg" "$WINEPREFIX/japanese_ui.reg.imported"
fi
echo "wine prefix ready: $WINEPREFIX"
