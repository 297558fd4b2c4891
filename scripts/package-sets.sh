# The Debian packages each job needs, sourced by install-deps.sh and
# ensure-deps.sh.  Each set includes the ones before it.
#   run      build the host and the plug-ins and run the main job (scripts/run.sh)
#   release  also cross-build the Windows DLLs and host and make the packages
#            (scripts/release.sh)
# Every set also gets the header-only cpp-httplib that the host compiles in
# (install-httplib-source.sh, run by install-deps.sh).
#   test     also build and run every test (scripts/test.sh, .ci/run); the 32-bit
#            emulation for the i686 DLLs is set up by setup-i386-emulation.sh
run_packages=(
  cmake ninja-build g++ python3
  # reversi serve: HTTP (its header-only source fetched by
  # install-httplib-source.sh, which unpacks it with dpkg-dev) and JSON
  libcpp-httplib-dev dpkg-dev nlohmann-json3-dev
)
release_packages=(
  "${run_packages[@]}"
  g++-mingw-w64-i686 g++-mingw-w64-x86-64 binutils-mingw-w64-i686 binutils-mingw-w64-x86-64
  # the Windows installer (the .deb's dependencies come from dpkg-shlibdeps, in dpkg-dev)
  nsis
  # the engines in WebAssembly and the static site (preset wasm)
  emscripten
)
test_packages=(
  "${release_packages[@]}"
  clang libclang-rt-14-dev clang-format libgtest-dev libgmock-dev libbenchmark-dev valgrind
  # the Windows DLLs under wine, their windows on a virtual display, Japanese text
  wine64 xvfb x11-apps imagemagick fonts-ipafont-gothic locales
  # the web page's browser test
  chromium chromium-driver python3-selenium
  # the real GTP peer of the external-engine tests
  grhino
  # the .deb's check
  lintian
  # the batch-scheduler recipe's test: a Slurm cluster of one node of its own
  slurm-wlm munge
)

# The packages of set $1 that are not installed.
missing_packages() {
  local -n wanted="$1_packages"
  local package
  for package in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
      echo "$package"
  done
}

check_set_name() {
  case "$1" in
    run | release | test) ;;
    *)
      echo "unknown package set \"$1\" (run, release or test)" >&2
      exit 2
      ;;
  esac
}
