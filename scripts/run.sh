#!/usr/bin/env bash
# Builds the plug-ins and the host, then runs the main job.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-deps.sh
cmake --preset linux >/dev/null
cmake --build --preset linux
exec build/linux/bin/reversi tournament
