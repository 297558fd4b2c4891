#!/usr/bin/env bash
# Creates the wine prefix that the Windows tests share (once per build tree):
# a 64-bit prefix, with the 32-bit system (syswow64) in which the i686 builds
# run, as they do on 64-bit Windows.
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX must name the test prefix}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
if [ ! -x "$wine" ]; then
  echo "wine64 is not installed (run scripts/install-deps.sh)" >&2
  exit 1
fi
if [ ! -x /usr/lib/wine/wine ]; then
  echo "32-bit wine is not installed (run scripts/install-deps.sh)" >&2
  exit 1
fi
# A prefix counts as made once prefix.ready is written: system.reg appears
# long before wine has filled the prefix.
if [ ! -f "$WINEPREFIX/prefix.ready" ]; then
  mkdir -p "$WINEPREFIX"
  # On a slow machine wineboot can take longer than the first wine process
  # waits for it (five minutes): that process then gives up ("could not load
  # kernel32.dll", status 53) while wineboot goes on filling the prefix.
  # What counts is the prefix once every wine process of it has ended.
  "$wine" wineboot --init ||
    echo "wineboot ended with status $?; waiting for wine to finish the prefix" >&2
  /usr/lib/wine/wineserver -w || true
  for dll in system32/kernel32.dll syswow64/kernel32.dll; do
    if [ ! -f "$WINEPREFIX/drive_c/windows/$dll" ]; then
      echo "the prefix $WINEPREFIX has no $dll (one made before 32-bit wine was" \
        "installed lacks syswow64: remove it and run again)" >&2
      exit 1
    fi
  done
  touch "$WINEPREFIX/prefix.ready"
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
