#!/usr/bin/env bash
# `./build.sh play` on stand-ins: a copy of the script in a folder of its own, with cmake,
# dpkg-query, xdotool and the player replaced by scripts that log their arguments. Checks
# that the player and the bundle are configured once and built in one call (a second play
# configures nothing), which home each run gets (the window's save is left alone by the
# scripted run), and that a display that does not answer gets the scripted game with the
# player left to say why.
set -euo pipefail
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAILED: $*" >&2
  echo "--- log:" >&2
  cat "$work/log" >&2
  failures=$((failures + 1))
}

mkdir -p "$work/bin" "$work/tree/build/release/Classes"
cp "$script" "$work/tree/build.sh"
cat >"$work/bin/cmake" <<'STUB'
#!/usr/bin/env bash
echo "cmake $*" >>"$PLAY_TEST_LOG"
if [ "$1" != --build ]; then
  while [ $# -gt 0 ]; do
    if [ "$1" = -B ]; then mkdir -p "$2" && touch "$2/build.ninja"; fi
    shift
  done
fi
STUB
cat >"$work/bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
for p in "$@"; do case "$p" in -*) ;; *) echo "$p install ok installed" ;; esac; done
STUB
cat >"$work/bin/xdotool" <<'STUB'
#!/usr/bin/env bash
exit "${PLAY_TEST_DISPLAY_STATUS:-1}"
STUB
cat >"$work/tree/build/release/Classes/VexelPlayer" <<'STUB'
#!/usr/bin/env bash
echo "player $*" >>"$PLAY_TEST_LOG"
STUB
chmod +x "$work/bin/"* "$work/tree/build/release/Classes/VexelPlayer"

# play [ENV=VALUE...] -- [ARGS...]: runs the copy with the stand-ins, the log emptied first.
play() {
  local environment=()
  while [ "$1" != -- ]; do environment+=("$1"); shift; done
  shift
  : >"$work/log"
  env PATH="$work/bin:$PATH" PLAY_TEST_LOG="$work/log" VEXEL_JOBS=2 "${environment[@]}" \
    bash "$work/tree/build.sh" play "$@" >"$work/out" 2>&1 || fail "play $* ended with $?"
}

count() { grep -c -- "$1" "$work/log" || true; }

mkdir -p "$work/tree/build/release/Classes/GameHome/Documents"
echo kept >"$work/tree/build/release/Classes/GameHome/Documents/PlayerPreferences"

play DISPLAY= -- --headless
[ "$(count '^cmake -G Ninja')" = 1 ] || fail "a new tree is configured once"
[ "$(count '^cmake --build build/release -j 2 --target VexelPlayer VexelGameBundle$')" = 1 ] ||
  fail "the player and the bundle are built in one call"
[ "$(count '^cmake')" = 2 ] || fail "one configure and one build"
grep -q -- "--home build/release/Classes/GameHomeScripted --headless --frames 2400 " "$work/log" ||
  fail "the scripted run has a home of its own"
[ "$(cat "$work/tree/build/release/Classes/GameHome/Documents/PlayerPreferences")" = kept ] ||
  fail "the scripted run leaves the window's save alone"

play DISPLAY= -- --headless
[ "$(count '^cmake -G Ninja')" = 0 ] || fail "a second play configures nothing"
[ "$(count '^cmake --build')" = 1 ] || fail "a second play builds once"

play DISPLAY=:77 PLAY_TEST_DISPLAY_STATUS=1 --
grep -q -- "--home build/release/Classes/GameHomeScripted --frames 2400 " "$work/log" ||
  fail "a display that does not answer gets the scripted game, the player saying why"

play DISPLAY= --
grep -q -- "--home build/release/Classes/GameHomeScripted --frames 2400 " "$work/log" ||
  fail "no DISPLAY gets the scripted game, the player saying why"

play DISPLAY=:0 PLAY_TEST_DISPLAY_STATUS=0 -- --window-scale 0.5
grep -q -- "--home build/release/Classes/GameHome --window-scale 0.5$" "$work/log" ||
  fail "a display that answers gets the window game with its flags"

[ "$failures" = 0 ] && echo "all play cases passed"
exit $((failures > 0))
