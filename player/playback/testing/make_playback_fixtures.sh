#!/usr/bin/env bash
# Makes the clip the player handler tests play: long enough for resume
# positions (stored after 5 s, restored beyond 10 s), tiny otherwise.
# usage: make_playback_fixtures.sh OUT_DIR
set -euo pipefail
out=$1
mkdir -p "$out"
ff() { ffmpeg -hide_banner -loglevel error -nostdin -y "$@"; }
cd "$out"
ff -f lavfi -i testsrc=size=64x48:rate=10:duration=40 -f lavfi -i sine=frequency=440:sample_rate=8000:duration=40 \
   -c:v mpeg4 -g 10 -c:a pcm_s16le -ac 1 handler_clip.avi
touch .stamp
