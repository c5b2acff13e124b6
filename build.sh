#!/usr/bin/env bash
# Sets up, builds and runs the project on a Debian machine.
#
#   ./build.sh play            install what is missing, build Release, run the player
#   ./build.sh test            install, build Release and the sanitizer configuration,
#                              run every test of both with ctest
#   ./build.sh build [CONFIG]  install and build only
#   ./build.sh test CONFIG     one configuration only: release or asan
#
# Build trees live in build/<config>; ccache keeps compiled objects across clones.
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
  cmake ninja-build g++ ccache pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsparsehash-dev
)

jobs=$(nproc 2>/dev/null || echo 2)

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

configure() {
  local config=$1 dir="build/$1"
  local args=(-G Ninja -S . -B "$dir")
  case "$config" in
    release) args+=(-DCMAKE_BUILD_TYPE=Release -DVEXEL_MEMORY_BACKEND=system) ;;
    asan)    args+=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEXEL_SANITIZE=ON -DVEXEL_MEMORY_BACKEND=system
                    -DVEXEL_BUILD_BENCHMARKS=OFF) ;;
    *) echo "unknown configuration: $config" >&2; exit 2 ;;
  esac
  if [ ! -f "$dir/build.ninja" ]; then
    cmake "${args[@]}" >/dev/null
  fi
}

build() {
  configure "$1"
  cmake --build "build/$1" -j "$jobs"
}

run_tests() {
  local config=$1
  build "$config"
  echo "== tests: $config"
  ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1} \
  UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
    ctest --test-dir "build/$config" -j "$jobs" --output-on-failure
}

export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
# Clones in other folders share the cache.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
command=${1:-play}
config=${2:-}

case "$command" in
  play)
    install_packages
    build release
    exec build/release/Classes/VexelPlayer "${@:2}"
    ;;
  test)
    install_packages
    if [ -n "$config" ]; then
      run_tests "$config"
    else
      run_tests release
      run_tests asan
    fi
    ;;
  build)
    install_packages
    build "${config:-release}"
    ;;
  *)
    echo "usage: $0 play|test|build [release|asan]" >&2
    exit 2
    ;;
esac
