#!/usr/bin/env bash
# Runs a Windows program under wine in the test prefix ($WINEPREFIX, made by
# init_prefix.sh), quietly.  The prefix is a 64-bit one; 32-bit (i686)
# programs run in it as on 64-bit Windows, through 32-bit wine, which this
# machine runs under qemu's emulation (scripts/setup-i386-emulation.sh).  The
# loader is chosen by the program's PE header; names that are not files (reg,
# regedit) run as 64-bit programs.
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX must name the test prefix}"
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

# The machine field of a PE file: 014c for i386, 8664 for x86_64.
pe_machine() {
  local offset
  offset=$(od -An -tu4 -j60 -N4 "$1" | tr -d ' ')
  od -An -tx2 -j$((offset + 4)) -N2 "$1" | tr -d ' '
}

loader=/usr/lib/wine/wine64
if [ -f "$1" ] && [ "$(pe_machine "$1")" = "014c" ]; then
  loader=/usr/lib/wine/wine
  if ! "$(dirname "$0")/../../scripts/setup-i386-emulation.sh" --check; then
    exit 1
  fi
fi
exec "$loader" "$@"
