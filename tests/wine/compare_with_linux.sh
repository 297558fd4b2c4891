#!/usr/bin/env bash
# Asks the Linux plug-in and its Windows build (under wine: run_wine.sh picks
# the loader) the same requests and requires byte-identical answers.
#   compare_with_linux.sh REQUESTS LINUX_REPLAY LINUX_PLUGIN WINDOWS_REPLAY WINDOWS_PLUGIN OUT_DIR [ARCH]
set -euo pipefail
requests=$1 linux_replay=$2 linux_plugin=$3 windows_replay=$4 windows_plugin=$5 out=$6
arch=${7:-x86_64}
mkdir -p "$out"
name=$(basename "$linux_plugin")
"$linux_replay" "$linux_plugin" < "$requests" > "$out/$name.linux.txt"
"$(dirname "$0")/run_wine.sh" "$windows_replay" "$windows_plugin" \
  < "$requests" | tr -d '\r' > "$out/$name.windows-$arch.txt"
asked=$(wc -l < "$requests")
linux_lines=$(wc -l < "$out/$name.linux.txt")
if [ "$linux_lines" -lt "$asked" ]; then
  echo "the Linux plug-in answered $linux_lines of $asked requests" >&2
  exit 1
fi
if ! cmp "$out/$name.linux.txt" "$out/$name.windows-$arch.txt"; then
  diff "$out/$name.linux.txt" "$out/$name.windows-$arch.txt" | head -20 >&2
  exit 1
fi
echo "$name: $asked requests, identical answers on Linux and Windows $arch"
