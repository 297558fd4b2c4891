#!/usr/bin/env bash
# Lets this x86_64 machine run the 32-bit Windows test programs: 32-bit Wine
# from Debian's i386 architecture, with the kernel handing 32-bit x86 programs
# to qemu's user-mode emulator.  Idempotent; fails loudly when the emulation
# cannot be set up (the i686 tests must run, never be skipped).  Runs as root
# (through sudo when not root).  With --check it installs and registers
# nothing and only says whether the emulation is ready (the tests' first step).
set -euo pipefail
binfmt=/proc/sys/fs/binfmt_misc
if [ "${1:-}" = "--check" ]; then
  if [ ! -x /usr/lib/wine/wine ] || ! grep -qx enabled "$binfmt/qemu-i386" 2>/dev/null; then
    echo "32-bit x86 emulation is not set up: run scripts/setup-i386-emulation.sh (as root)" >&2
    exit 1
  fi
  exit 0
fi
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
  $sudo apt-get update
fi
$sudo apt-get install -y --no-install-recommends --no-upgrade qemu-user-static binfmt-support wine32:i386

if [ ! -e "$binfmt/register" ]; then
  $sudo mount -t binfmt_misc binfmt_misc "$binfmt"
fi
if [ ! -e "$binfmt/qemu-i386" ]; then
  # 32-bit little-endian ELF executables (e_type 2, e_machine 3: i386).
  magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
  mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
  echo ":qemu-i386:M::${magic}:${mask}:/usr/bin/qemu-i386-static:F" | $sudo tee "$binfmt/register" >/dev/null
fi
if ! grep -qx enabled "$binfmt/qemu-i386"; then
  echo "qemu-i386 is registered but not enabled in $binfmt" >&2
  exit 1
fi
if [ ! -x /usr/lib/wine/wine ]; then
  echo "32-bit wine (/usr/lib/wine/wine) is missing" >&2
  exit 1
fi
echo "32-bit x86 emulation ready: $(head -1 "$binfmt/qemu-i386"), interpreter /usr/bin/qemu-i386-static"
