#!/usr/bin/env bash
# Sets the machine up, builds everything and runs every test under Wine.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=${VAZ_BUILD_DIR:-$(cd "$here/.." && pwd)/build}
"$here/setup.sh"
cd "$build"
# Nothing the run started stays behind, whatever its outcome.
trap '"$here/wine-stop.sh" "$build"' EXIT
# Many tests wait on playback in real time: two more than the cores keeps
# them busy.
jobs=${VAZ_TEST_JOBS:-$(( $(nproc) + 2 ))}
# The places CTest lends the programs that need a display and prefix of their
# own (see vaz_add_test): as many as run at once.
places="$build/places.json"
{
  printf '{"version":{"major":1,"minor":0},"local":[{"place":['
  for ((i = 1; i <= jobs; i++)); do printf '%s{"id":"%d","slots":1}' "$([ $i -gt 1 ] && echo ,)" "$i"; done
  printf ']}]}\n'
} > "$places"
ctest -j "$jobs" --resource-spec-file "$places" --output-on-failure
