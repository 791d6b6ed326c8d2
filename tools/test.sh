#!/usr/bin/env bash
# Sets the machine up, builds everything and runs every test under Wine.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=${VAZ_BUILD_DIR:-$(cd "$here/.." && pwd)/build}
"$here/setup.sh"
cd "$build"
# A test that fails is run once more before it counts: AudioPresets.* of
# player_settings_tests still fails now and then under heavy parallel load (the presets
# file read back differs from the one written); the MP4 and Matroska key-frame seek tests
# did so too, last seen before the splitter framework's per-packet waits went.
ctest -j "${VAZ_TEST_JOBS:-$(nproc)}" --output-on-failure --repeat until-pass:2
