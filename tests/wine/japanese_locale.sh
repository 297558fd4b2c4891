# Sourced by the wine tests that show Japanese text: wine then runs with the
# Japanese ANSI code page (932), so the plug-ins' Shift-JIS texts show right.
# init_prefix.sh generates the ja_JP.UTF-8 locale into the prefix.
: "${WINEPREFIX:?WINEPREFIX must name the test prefix}"
if [ ! -d "$WINEPREFIX/locale/ja_JP.UTF-8" ]; then
  echo "the ja_JP.UTF-8 locale is missing from $WINEPREFIX (run init_prefix.sh)" >&2
  exit 1
fi
export LOCPATH="$WINEPREFIX/locale" LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
