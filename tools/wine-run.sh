#!/usr/bin/env bash
# Runs one Windows program under the project's Wine prefix and headless display.
# usage: wine-run.sh BUILD_DIR PROGRAM.exe [ARGS...]
set -Eeuo pipefail
# A set-up step that fails ends the script before the program starts: say which.
trap 'echo "wine-run: \"$BASH_COMMAND\" failed (exit $?) before the program started" >&2' ERR
VAZ_BUILD=$(cd "$1" && pwd); shift
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/wine-env.sh"
if [ "${VAZ_USE_DISPLAY:-0}" = 1 ] && [ -n "${DISPLAY:-}" ]; then
  vaz_prefix display
else
  vaz_xvfb
  vaz_prefix
  # Wine's server ends 3 s after the prefix's last program, and the next program
  # starts it and the prefix's system processes again (about 2.4 s). Test
  # programs follow one another all through a run, so the server stays half a
  # minute instead. Where a server already runs this one leaves at once.
  "$WINESERVER" -p30 </dev/null >/dev/null 2>&1 || true
fi
# Held while a program of this place runs: wine-stop.sh leaves a place alone
# while anyone holds it (another test run on the same build folder, say).
# Taken after the set-up above, whose display and servers outlive this script.
exec 7>>"$VAZ_BUILD/.wine-users.lock"
flock -s 7
if [ -t 1 ]; then exec "$WINE" "$@" 7>&-; fi

# Wine starts its system processes (services, explorer, rpcss, ...) from whichever
# program needs them first, and they inherit that program's output. When the output
# is a pipe, its reader (CTest, a script) then waits for them, that is until every
# other program of the prefix has ended. So the program writes to files, which
# those processes may keep, and the files are followed until it ends.
trap - ERR
out=$(mktemp "${TMPDIR:-/tmp}/vaz-wine.XXXXXX")
err=$(mktemp "${TMPDIR:-/tmp}/vaz-wine.XXXXXX")
trap 'rm -f "$out" "$err"' EXIT
# Wine's servers must not inherit the place's lock: they outlive the program.
run_once() {
  : >"$out"; : >"$err"
  "$WINE" "$@" >"$out" 2>"$err" </dev/null 7>&- &
  pid=$!
  # A test runner that gives up on the program (its time limit) stops this script;
  # the program goes with it instead of running on unseen.
  trap 'kill "$pid" 2>/dev/null' TERM INT HUP
  tail -s 0.2 --pid="$pid" -n +1 -f "$out" &
  tail -s 0.2 --pid="$pid" -n +1 -f "$err" >&2 &
  rc=0
  wait "$pid" || rc=$?
  wait
}
start=$SECONDS
run_once "$@"
# About one test run in three, a test program ended within two seconds of its
# start with a failure and not one byte of output (Wine's own messages are off),
# on the shared prefix and on places of their own alike; run alone it always
# passed. Such an ending of a test program says so, and it runs once more.
if [[ "$1" == *_tests.exe ]] && [ "$rc" != 0 ] && [ $((SECONDS - start)) -le 3 ] && [ ! -s "$out" ] && [ ! -s "$err" ]; then
  echo "wine-run: $(basename "$1") ended after $((SECONDS - start)) s with exit code $rc and no output; run again" >&2
  run_once "$@"
fi
exit "$rc"
