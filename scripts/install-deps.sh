#!/usr/bin/env bash
# Installs the Debian packages of one set (scripts/package-sets.sh: run,
# release or test; default test, everything) that are missing, and nothing
# else: no recommended packages, no upgrades of what is there.  The test set
# also sets up the 32-bit emulation for the i686 DLLs' tests.  Runs apt-get as
# root (through sudo when not root).
set -euo pipefail
here=$(dirname "$0")
# shellcheck source=package-sets.sh
source "$here/package-sets.sh"
set_name=${1:-test}
check_set_name "$set_name"
mapfile -t missing < <(missing_packages "$set_name")
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
if [ "${#missing[@]}" -gt 0 ]; then
  echo "installing: ${missing[*]}"
  $sudo apt-get update
  $sudo apt-get install -y --no-install-recommends --no-upgrade "${missing[@]}"
fi

# The host's HTTP library, compiled in (header-only, from Debian's source package).
"$here/install-httplib-source.sh"
if [ "$set_name" = test ]; then
  # The i686 DLLs' tests: 32-bit wine under qemu's emulation.
  "$here/setup-i386-emulation.sh"
fi
