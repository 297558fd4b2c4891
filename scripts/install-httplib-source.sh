#!/usr/bin/env bash
# The host's cpp-httplib: Debian's libcpp-httplib-dev is a split build (its
# httplib.h declares, the Linux shared library defines), so the host, Linux
# and MinGW builds alike, compiles in the header-only httplib.h of the same
# Debian source package, with Debian's patches applied.  Fetched once with apt-get source
# (through a sources list of its own: the machine's apt setup is left as it
# is) into $REVERSI_HTTPLIB_DIR (default /usr/local/src/cpp-httplib).
#   install-httplib-source.sh [--check]
set -euo pipefail
dest=${REVERSI_HTTPLIB_DIR:-/usr/local/src/cpp-httplib}
version=$(dpkg-query -W -f='${Version}' libcpp-httplib-dev 2>/dev/null || true)
if [ -z "$version" ]; then
  echo "libcpp-httplib-dev is not installed" >&2
  exit 1
fi
if [ -f "$dest/httplib.h" ] && [ -s "$dest/DEBIAN_VERSION" ]; then
  exit 0
fi
if [ "${1:-}" = --check ]; then
  echo "the header-only cpp-httplib $version is not in $dest" >&2
  exit 1
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
. /etc/os-release
{
  echo "deb-src http://deb.debian.org/debian $VERSION_CODENAME main"
  echo "deb-src http://deb.debian.org/debian-security $VERSION_CODENAME-security main"
  echo "deb-src http://deb.debian.org/debian $VERSION_CODENAME-updates main"
} >"$work/sources.list"
mkdir -p "$work/lists/partial" "$work/cache/archives/partial" "$work/src"
apt_options=(-o "Dir::Etc::SourceList=$work/sources.list" -o "Dir::Etc::SourceParts=-"
  -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work/cache" -o "APT::Sandbox::User=root")
apt-get "${apt_options[@]}" update -qq
# The version of the installed package; the archive's current one if it has
# moved on since.
(cd "$work/src" && { apt-get "${apt_options[@]}" source --download-only -qq "cpp-httplib=$version" ||
  apt-get "${apt_options[@]}" source --download-only -qq cpp-httplib; })
# apt checked the files against the archive's signed index.
dpkg-source -x "$work"/src/cpp-httplib_*.dsc "$work/tree" >/dev/null 2>"$work/dpkg-source.log" ||
  { cat "$work/dpkg-source.log" >&2; exit 1; }
$sudo mkdir -p "$dest"
$sudo cp "$work/tree/httplib.h" "$work/tree/LICENSE" "$dest/"
fetched=$(basename "$work"/src/cpp-httplib_*.dsc .dsc)
echo "${fetched#cpp-httplib_}" | $sudo tee "$dest/DEBIAN_VERSION" >/dev/null
echo "cpp-httplib ${fetched#cpp-httplib_} (header-only) in $dest"
