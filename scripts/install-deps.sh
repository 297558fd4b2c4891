#!/usr/bin/env bash
# Installs everything the build and the tests need on a fresh Debian machine.
# Runs apt-get as root (through sudo when not root).
set -euo pipefail
packages=(
  cmake ninja-build g++ clang libgtest-dev libgmock-dev libbenchmark-dev python3
  g++-mingw-w64-i686 g++-mingw-w64-x86-64 binutils-mingw-w64-i686 binutils-mingw-w64-x86-64
  wine64 xvfb x11-apps imagemagick fonts-ipafont-gothic locales
  libclang-rt-14-dev
  valgrind
  # reversi serve and its browser test
  libcpp-httplib-dev nlohmann-json3-dev pkg-config chromium chromium-driver python3-selenium
  grhino
)
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo apt-get install -y --no-install-recommends "${packages[@]}"

# The i686 DLLs' tests: 32-bit wine under qemu's emulation.
"$(dirname "$0")/setup-i386-emulation.sh"
