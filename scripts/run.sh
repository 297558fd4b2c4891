#!/usr/bin/env bash
# Builds the host and the plug-ins (preset run: no tests, no benchmarks, no
# Windows DLLs), then runs the main job.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-deps.sh run
cmake --preset run >/dev/null
cmake --build --preset run
exec build/run/bin/reversi tournament
