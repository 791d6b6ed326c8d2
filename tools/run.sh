#!/usr/bin/env bash
# Sets the machine up, builds everything and starts the player under Wine
# (on a virtual display when none is set). Extra arguments go to the player.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=${VAZ_BUILD_DIR:-$(cd "$here/.." && pwd)/build}
"$here/setup.sh"
[ -n "${DISPLAY:-}" ] && export VAZ_USE_DISPLAY=1
# Without a file the bundled sample plays (made at build time by ffmpeg).
if [ $# -eq 0 ]; then
  sample="$build/bin/sample/vazplayer_sample.avi"
  set -- "Z:${sample//\//\\}"  # Wine's drive Z: is the root folder
fi
# A virtual display (and the prefix's Wine server) this run started ends with the player.
VAZ_BUILD=$build
. "$here/wine-env.sh"
own=0
if [ "${VAZ_USE_DISPLAY:-0}" != 1 ] && [ -z "$(vaz_xvfb_pid "$build")" ]; then own=1; fi
rc=0
"$here/wine-run.sh" "$build" "$build/bin/VazPlayer.exe" "$@" || rc=$?
if [ "$own" = 1 ]; then "$here/wine-stop.sh" "$build" --only-own; fi
exit "$rc"
