#!/usr/bin/env bash
# Runs a Windows x86_64 program under wine64, in the test prefix
# ($WINEPREFIX, made by init_prefix.sh), quietly.
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX must name the test prefix}"
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
exec /usr/lib/wine/wine64 "$@"
