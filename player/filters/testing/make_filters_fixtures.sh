#!/usr/bin/env bash
# Clips of the built-in filter tests.
# usage: make_filters_fixtures.sh OUT_DIR
set -euo pipefail
out=$1
mkdir -p "$out"
ff() { ffmpeg -hide_banner -loglevel error -nostdin -y "$@"; }
cd "$out"
# Two PCM audio streams in one AVI, for the switcher's pin names behind a splitter.
ff -f lavfi -i sine=frequency=440:sample_rate=44100:duration=1 -f lavfi -i sine=frequency=880:sample_rate=44100:duration=1 \
   -map 0 -map 1 -c:a pcm_s16le -ac 2 two_audio.avi
