#!/usr/bin/env bash
# Installs the packages of one set (run, release or test: see
# scripts/package-sets.sh) when some are missing; quick when all are there.
set -euo pipefail
here=$(dirname "$0")
# shellcheck source=package-sets.sh
source "$here/package-sets.sh"
set_name=${1:-test}
check_set_name "$set_name"
missing=$(missing_packages "$set_name")
ready=1
[ -z "$missing" ] || ready=0
"$here/install-httplib-source.sh" --check 2>/dev/null || ready=0
if [ "$set_name" = test ]; then
  # 32-bit wine under qemu for the i686 DLLs (the registration ends with the machine).
  "$here/setup-i386-emulation.sh" --check 2>/dev/null || ready=0
fi
if [ "$ready" -eq 0 ]; then
  "$here/install-deps.sh" "$set_name"
fi
