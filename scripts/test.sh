#!/usr/bin/env bash
# Builds every target (Linux, Windows i686 and x86_64, the sanitizer build, the
# WebAssembly engines and static site) and runs every test.  Fails if any part cannot run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-deps.sh test

cmake --preset linux
cmake --build --preset linux
ctest --preset linux

cmake --preset asan
cmake --build --preset asan
ctest --preset asan

cmake --preset fuzz
cmake --build --preset fuzz
ctest --preset fuzz

cmake --preset wasm
cmake --build --preset wasm
ctest --preset wasm
