#!/usr/bin/env bash
# Installs the dependencies once, when a tool that the build needs is missing.
set -euo pipefail
missing=0
for tool in cmake ninja g++ clang++ python3 i686-w64-mingw32-g++ x86_64-w64-mingw32-g++ Xvfb xwd convert iconv valgrind; do
  command -v "$tool" >/dev/null 2>&1 || missing=1
done
[ -x /usr/lib/wine/wine64 ] || missing=1
[ -f /usr/include/gtest/gtest.h ] || missing=1
[ -f /usr/include/benchmark/benchmark.h ] || missing=1
# Japanese text in the plug-ins' windows under wine.
[ -f /usr/share/i18n/locales/ja_JP ] || missing=1
[ -f /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf ] || missing=1
# reversi serve and its browser test.
[ -f /usr/include/httplib.h ] && [ -f /usr/include/nlohmann/json.hpp ] || missing=1
command -v chromedriver >/dev/null 2>&1 && command -v pkg-config >/dev/null 2>&1 || missing=1
/usr/bin/python3 -c "import selenium" >/dev/null 2>&1 || missing=1
# The real GTP peer of the external-engine tests (package grhino).
[ -x /usr/games/gtp-rhino ] || missing=1
# 32-bit wine under qemu for the i686 DLLs (the registration ends with the machine).
"$(dirname "$0")/setup-i386-emulation.sh" --check 2>/dev/null || missing=1
if [ "$missing" -eq 1 ]; then
  "$(dirname "$0")/install-deps.sh"
fi
