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
ctest -j "${VAZ_TEST_JOBS:-$(( $(nproc) + 2 ))}" --output-on-failure
