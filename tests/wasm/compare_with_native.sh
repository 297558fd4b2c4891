#!/usr/bin/env bash
# Asks the native plug-in and its WebAssembly build (under Node.js) the same
# requests and requires byte-identical answers.  Each is one library answering
# the requests in order, so Otter's generator runs from 1 in both and Bramble,
# never initialised, keeps its first state and its default settings in both.
#   compare_with_native.sh REQUESTS PLUGIN_REPLAY NATIVE_PLUGIN WASM_PLUGINS_DIR ENGINE OUT_DIR
set -euo pipefail
requests=$1 replay=$2 native_plugin=$3 wasm_dir=$4 engine=$5 out=$6
mkdir -p "$out"
"$replay" "$native_plugin" < "$requests" > "$out/$engine.native.txt"
node "$(dirname "$0")/wasm_replay.mjs" "$wasm_dir" "$engine" < "$requests" > "$out/$engine.wasm.txt"
asked=$(wc -l < "$requests")
native_lines=$(wc -l < "$out/$engine.native.txt")
if [ "$native_lines" -lt "$asked" ]; then
  echo "the native plug-in answered $native_lines of $asked requests" >&2
  exit 1
fi
if ! cmp "$out/$engine.native.txt" "$out/$engine.wasm.txt"; then
  diff "$out/$engine.native.txt" "$out/$engine.wasm.txt" | head -20 >&2
  exit 1
fi
echo "$engine: $asked requests, identical answers natively and in WebAssembly"
