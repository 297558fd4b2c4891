#!/usr/bin/env bash
# The Linux packages and the installed tree.
#
#   linux_packages.sh make BUILD          cpack -G DEB and -G TGZ into BUILD/packages
#   linux_packages.sh moved-tree BUILD    cmake --install with DESTDIR, the tree moved
#                                         elsewhere and run from there
#   linux_packages.sh deb BUILD           the .deb: its files are the install layout,
#                                         its dependencies, unpacked it runs, lintian
#   linux_packages.sh tgz BUILD           the .tar.gz: the install layout, only the C and
#                                         C++ run-times needed, and it runs
set -euo pipefail
mode=$1
build=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
deb=$(ls "$build"/packages/reversi_*_amd64.deb 2>/dev/null | head -1 || true)
tgz=$(ls "$build"/packages/reversi-*-linux-x86_64.tar.gz 2>/dev/null | head -1 || true)

# The files of `cmake --install` at PREFIX, relative to the staging root.
install_layout() {
  DESTDIR="$work/stage" cmake --install "$build" --prefix "$1" >/dev/null
  (cd "$work/stage" && find . ! -type d | sed 's|^\./||' | sort)
  rm -rf "$work/stage"
}

case $mode in
  make)
    rm -rf "$build/packages"
    (cd "$build" && cpack -G DEB >/dev/null && cpack -G TGZ >/dev/null)
    ls -l "$build"/packages/*.deb "$build"/packages/*.tar.gz
    ;;
  moved-tree)
    DESTDIR="$work/stage" cmake --install "$build" --prefix /opt/reversi >/dev/null
    mv "$work/stage/opt/reversi" "$work/moved"
    rm -rf "$work/stage"
    python3 "$here/check_installed_tree.py" "$work/moved"
    ;;
  deb)
    install_layout /usr >"$work/expected"
    dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | sort >"$work/actual"
    diff -u "$work/expected" "$work/actual"
    depends=$(dpkg-deb -f "$deb" Depends)
    echo "Depends: $depends"
    for package in libc6 libstdc++6 libgcc-s1; do
      grep -q "\b$package" <<<"$depends" || { echo "Depends lacks $package" >&2; exit 1; }
    done
    # Only the run-times: cpp-httplib is compiled in.
    if grep -q "httplib" <<<"$depends"; then echo "Depends names cpp-httplib" >&2; exit 1; fi
    dpkg-deb -x "$deb" "$work/unpacked"
    python3 "$here/check_installed_tree.py" "$work/unpacked/usr"
    # Errors fail the test; warnings and notes are listed.
    lintian --fail-on error --display-info "$deb"
    ;;
  tgz)
    top=$(basename "$tgz" .tar.gz)
    install_layout /usr/local | sed 's|^usr/local/||' >"$work/expected"
    tar -tzf "$tgz" | grep -v '/$' | sed "s|^$top/||" | sort >"$work/actual"
    diff -u "$work/expected" "$work/actual"
    tar -xzf "$tgz" -C "$work"
    # To unpack anywhere: the programs need the C and C++ run-times only.
    python3 "$here/check_needed.py" "$work/$top"
    python3 "$here/check_installed_tree.py" "$work/$top"
    ;;
  *)
    echo "unknown mode $mode" >&2
    exit 2
    ;;
esac
