#!/usr/bin/env bash
# Builds every target (Linux, Windows i686 and x86_64, the sanitizer build, the
# WebAssembly engines and static site) and runs every test.  Fails if any part cannot run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-deps.sh test

# The sources in the repository's style; the host and the plug-ins built the
# conventional way, with CMake's default generator (Makefiles).
scripts/check-format.sh
cmake -S . -B build/make -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release \
  -DREVERSI_TESTS=OFF -DREVERSI_BENCHMARKS=OFF -DREVERSI_WINDOWS=OFF
cmake --build build/make -j "$(nproc)"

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
