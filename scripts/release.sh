#!/usr/bin/env bash
# Builds every package from scratch (a fresh build folder, preset release)
# into build/release/, with SHA256SUMS:
#   reversi_<version>_amd64.deb                   Debian package
#   reversi-<version>-linux-x86_64.tar.gz         the installed tree, relocatable
#   reversi-engines-<version>-windows-i686.zip    the i686 DLLs, readme, notices
#   reversi-engines-<version>-windows-x86_64.zip  the x86_64 DLLs, readme, notices
#   reversi-<version>-windows-x86_64.zip          the Windows host with the DLLs of both
#   reversi-<version>-windows-setup.exe           its installer
#   reversi-web-<version>.zip                     the static site (engines in WebAssembly)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-deps.sh release
if [ -d .git ] || [ -f .git ]; then
  if [ -n "$(git status --porcelain --untracked-files=no 2>/dev/null)" ]; then
    echo "note: the work tree has uncommitted changes; the version says -dirty" >&2
  fi
fi
build=build/release-build
web_build=build/release-wasm
out=build/release
rm -rf "$build" "$web_build" "$out"
cmake --preset release >/dev/null
cmake --build --preset release
(cd "$build" && cpack -G DEB && cpack -G TGZ)
for windows in win32 win64; do
  (cd "$build/$windows" && cpack -G ZIP)
done
version=$(sed -n 's/^project(ReversiEngines VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
cmake -DTREE="$build/windows" -DTEXTS="$PWD/docs/packaging/windows/host" -DVERSION="$version" \
  -DOUT="$build/windows-packages" -P cmake/WindowsHostPackage.cmake
# The static site, without the tests' native build.
cmake --preset wasm -B "$web_build" -DREVERSI_TESTS=OFF >/dev/null
cmake --build "$web_build"
mkdir -p "$out"
web_zip="$PWD/$out/reversi-web-$version.zip"
(cd "$web_build/site" && cmake -E tar cf "$web_zip" --format=zip -- *)
cp "$build"/packages/*.deb "$build"/packages/*.tar.gz "$build"/win32/packages/*.zip \
  "$build"/win64/packages/*.zip "$build"/windows-packages/*.zip "$build"/windows-packages/*.exe \
  "$out"/
(cd "$out" && sha256sum -- *.deb *.tar.gz *.zip *.exe >SHA256SUMS)
echo "packages in $out:"
ls -l "$out"
