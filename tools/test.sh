#!/usr/bin/env bash
# Sets the machine up, builds everything and runs every test under Wine.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=${VAZ_BUILD_DIR:-$(cd "$here/.." && pwd)/build}
"$here/setup.sh"
cd "$build"
# A test program that fails is run once more before it counts: under heavy load a
# program now and then passes every test but its process does not end, and runs into
# its time-out (seen for platform_dshow_tests and the portable settings run, about
# once in thirty runs while the machine was fully loaded; cause not found).
ctest -j "${VAZ_TEST_JOBS:-$(nproc)}" --output-on-failure --repeat until-pass:2
