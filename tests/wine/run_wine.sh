#!/usr/bin/env bash
# Runs a Windows program under wine in the test prefix ($WINEPREFIX, made by
# init_prefix.sh), quietly.  $WINE names the loader: wine64 (the default) for
# the x86_64 builds, /usr/lib/wine/wine for the i686 builds, which this
# machine runs under qemu's emulation (scripts/setup-i386-emulation.sh).
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX must name the test prefix}"
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
exec "${WINE:-/usr/lib/wine/wine64}" "$@"
