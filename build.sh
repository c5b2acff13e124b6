#!/usr/bin/env bash
# Sets up, builds and runs the project on a Debian machine.
#
#   ./build.sh play [FLAGS]    install what is missing, build the player and the game bundle
#                              (Release) and run the game as a 1136 x 640 landscape device: in
#                              a window when a display answers (mouse as finger, Escape as the
#                              back key), with the player's FLAGS (--window-scale 0.5 ...);
#                              with --headless, no DISPLAY or a display that does not answer,
#                              a committed input script plays stage 1 (the opening, the stage
#                              select, 30 s of taps) for 2,400 frames in a home of its own
#                              (build/release/Classes/GameHomeScripted), printing the log and
#                              writing the title's and the battle's screenshots
#   ./build.sh test            install, build and test every configuration: release, asan,
#                              tsan, fuzz
#   ./build.sh build [CONFIG]  install and build only
#   ./build.sh test CONFIG     one configuration only: release, asan, tsan or fuzz
#
# asan (clang: AddressSanitizer and UBSan) runs every test but the fuzz targets; tsan builds
# and runs only the tests labelled "threads"; fuzz builds the libFuzzer targets in the asan
# tree, on its objects, and runs each for its share of one time budget.
#
# Build trees live in build/<config> (fuzz in build/asan); ccache keeps compiled objects
# across clones.
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
  cmake ninja-build g++ clang libclang-rt-14-dev lld ccache pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsparsehash-dev libbox2d-dev libglu1-mesa-dev
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri libpixman-1-dev libx11-dev xvfb xauth xdotool
  lzma-dev zlib1g-dev liblzma-dev libpng-dev libjpeg62-turbo-dev libssl-dev libcurl4-openssl-dev
  bison
  libfreetype-dev fonts-liberation2 fonts-dejavu-core fonts-dejavu-extra
  mono-runtime libmono-2.0-dev mono-mcs
  libbullet-dev
  libvorbis-dev libmpg123-dev libopenmpt-dev libopenal-dev libmp3lame-dev
  libv4l-dev
  libenet-dev
  # The navigation benchmarks' peer (never linked into the engine).
  librecast-dev
  # The sound server client every desktop has: OpenAL Soft then tries it first, so the tests
  # run on the sound stack a player's machine has, with or without a server.
  libpulse0
)

# VEXEL_JOBS caps the parallel compiles and tests where several builds share the machine.
jobs=${VEXEL_JOBS:-$(nproc 2>/dev/null || echo 2)}

install_packages() {
  local missing=() installed
  # One query for the whole list: a second play with nothing to do starts at once.
  installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${PACKAGES[@]}" 2>/dev/null |
              sed -n 's/ install ok installed$//p' || true)
  for p in "${PACKAGES[@]}"; do
    grep -qx -- "$p" <<<"$installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  # apt and dpkg say a great deal; it is shown only when the install fails.
  local log
  log=$(mktemp)
  if ! { $sudo apt-get update -qq &&
         DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"; } \
       >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    echo "Installing ${missing[*]} failed" >&2
    return 1
  fi
  rm -f "$log"
}

# The build tree of a configuration: the fuzz targets share the sanitizer configuration's.
tree() {
  case "$1" in
    fuzz) echo build/asan ;;
    *) echo "build/$1" ;;
  esac
}

configure() {
  local config=$1 dir
  dir=$(tree "$1")
  local args=(-G Ninja -S . -B "$dir")
  case "$config" in
    release) args+=(-DCMAKE_BUILD_TYPE=Release -DVEXEL_MEMORY_BACKEND=engine) ;;
    asan|fuzz)
             args+=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEXEL_SANITIZE=ON -DVEXEL_FUZZ=ON
                    -DVEXEL_MEMORY_BACKEND=system -DVEXEL_BUILD_BENCHMARKS=OFF
                    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
    tsan)    args+=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEXEL_TSAN=ON -DVEXEL_MEMORY_BACKEND=system
                    -DVEXEL_BUILD_BENCHMARKS=OFF) ;;
    *) echo "unknown configuration: $config" >&2; exit 2 ;;
  esac
  # Again whenever the options here change, so that a tree configured before picks the change
  # up; the build itself configures again when a CMake file changes.
  local stamp="$dir/build.sh-configure"
  if [ -f "$dir/build.ninja" ] && [ "$(cat "$stamp" 2>/dev/null)" = "${args[*]}" ]; then
    return 0
  fi
  cmake "${args[@]}" >/dev/null
  echo "${args[*]}" >"$stamp"
}

# build CONFIG [TARGET...]: the configuration's default targets, or only the TARGETs and what
# they need, in one build.
build() {
  configure "$1"
  local target=()
  case "$1" in
    tsan) target=(--target vexel_thread_tests) ;;
    fuzz) target=(--target vexel_fuzz_targets) ;;
  esac
  [ $# -gt 1 ] && target=(--target "${@:2}")
  cmake --build "$(tree "$1")" -j "$jobs" "${target[@]}"
}

run_tests() {
  local config=$1 select=()
  # Called in a condition, where set -e does not apply: a failed build must stop here.
  build "$config" || return 1
  case "$config" in
    # Tests labelled "slow" (minutes of game play) run in the release tree only.
    asan) select=(-LE "fuzz|slow") ;;
    tsan) select=(-L threads -LE slow) ;;
    fuzz) select=(-L fuzz) ;;
  esac
  echo "== tests: $config"
  # ThreadSanitizer sleeps a second at every exit (atexit_sleep_ms) so that threads still
  # running can finish; over the thread configuration's some 280 processes (each managed-
  # runtime case is one) that was most of its test time. The engine joins its threads before
  # exit: a tenth of a second is left for the runtime's and the driver's.
  local dir log status=0
  dir=$(tree "$config")
  log="$dir/ctest-summary-$config.log"
  ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1} \
  UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
  TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:atexit_sleep_ms=100:suppressions=$PWD/cmake/tsan-suppressions.txt} \
    ctest --test-dir "$dir" -j "$jobs" --output-on-failure --no-tests=ignore "${select[@]}" \
    | tee "$log" || status=1
  # "N% tests passed, F tests failed out of T"
  local line
  line=$(grep -E "tests failed out of [0-9]+" "$log" | tail -n 1 || true)
  if [ -n "$line" ]; then
    local failed total
    failed=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$line")
    total=$(sed -E 's/.* tests failed out of ([0-9]+).*/\1/' <<<"$line")
    total_failed=$((total_failed + failed))
    total_passed=$((total_passed + total - failed))
  fi
  # The failures' names again at the very end: a long log's reader sees its last lines first.
  local names
  names=$(sed -n '/The following tests FAILED:/,/^Errors while running CTest/p' "$log" \
    | grep -E '^[[:space:]]+[0-9]+ - ' | sed -E 's/^[[:space:]]+[0-9]+ - //' || true)
  if [ -n "$names" ]; then
    failed_names+="$(sed "s/^/  $config: /" <<<"$names")"$'\n'
  fi
  return $status
}

total_passed=0
total_failed=0
failed_names=

export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
# Clones in other folders share the cache: ccache names the paths under its base folder
# relative to the build folder, the same in every clone. Always this clone's folder: another
# clone's, inherited from the environment, would leave this clone's paths absolute, so that
# every fresh clone would compile cold however warm the cache.
export CCACHE_BASEDIR=$PWD
command=${1:-play}
config=${2:-}

case "$command" in
  play)
    install_packages
    # The player and the game's bundle, in one build; tests and benchmarks wait.
    build release VexelPlayer VexelGameBundle
    game=(build/release/Classes/VexelPlayer --bundle build/release/Classes/GameBundle
          --device Classes/Player/Devices/Landscape1136x640.plist)
    # --headless asked for, no DISPLAY, or a display that does not answer: the scripted game.
    asked=
    rest=()
    for flag in "${@:2}"; do
      if [ "$flag" = --headless ]; then asked=1; else rest+=("$flag"); fi
    done
    if [ -z "$asked" ] && [ -n "${DISPLAY:-}" ] && xdotool getdisplaygeometry >/dev/null 2>&1; then
      exec "${game[@]}" --home build/release/Classes/GameHome "${@:2}"
    fi
    # The committed input script plays stage 1 on the virtual clock, with the title's
    # screenshot at frame 250 and the battle's after frame 2,400, in a home of its own: the
    # window's game keeps its save. Without --headless the player finds no display and its
    # first line says so.
    home=build/release/Classes/GameHomeScripted
    shots=$home/Documents
    # The script plays a new game: the saved progress of the last scripted run goes first.
    rm -f "$shots"/screenshot-*.png "$shots"/PlayerPreferences
    "${game[@]}" --home "$home" ${asked:+--headless} --frames 2400 --screenshot-at 250,2400 \
      --input Classes/Player/Input/PlayStageOne.txt ${rest[@]+"${rest[@]}"}
    echo "screenshots: the title $shots/screenshot-250.png, the battle $shots/screenshot-2400.png"
    ;;
  test)
    install_packages
    if [ -n "$config" ]; then
      run_tests "$config"
    else
      status=0
      for c in release asan tsan fuzz; do
        run_tests "$c" || status=1
      done
      echo "total: $total_passed passed, $total_failed failed"
      if [ -n "$failed_names" ]; then printf 'failed:\n%s' "$failed_names"; fi
      exit $status
    fi
    ;;
  build)
    install_packages
    build "${config:-release}"
    ;;
  *)
    echo "usage: $0 play|test|build [release|asan|tsan|fuzz]" >&2
    exit 2
    ;;
esac
