#!/usr/bin/env bash
# Fails, naming the files, when a C++ file of the checkout is not in the
# repository's .clang-format style (clang-format -i FILE mends one).
set -euo pipefail
cd "$(dirname "$0")/.."
format=$(command -v clang-format || command -v clang-format-14 || true)
if [ -z "$format" ]; then
  echo "clang-format is missing: run scripts/install-deps.sh" >&2
  exit 1
fi
count=$(git ls-files '*.cpp' '*.h' | wc -l)
# clang-format names each file it would change ("FILE:LINE:COL: error: code should be ...").
unformatted=$({ git ls-files -z '*.cpp' '*.h' |
  xargs -0 -n 16 -P "$(nproc)" "$format" --dry-run --Werror 2>&1 || true; } |
  sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
if [ -n "$unformatted" ]; then
  echo "not in the repository's .clang-format style (clang-format -i FILE):" >&2
  sed 's/^/  /' <<<"$unformatted" >&2
  exit 1
fi
echo "format: $count files in the repository's style"
