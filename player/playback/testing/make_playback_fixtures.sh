#!/usr/bin/env bash
# Clips of the player tests: ten seconds with a key frame every second
# exactly (ten, so the AVI splitter keeps the index), in AVI and Matroska; a wide clip; an AVI with sound only.
# usage: make_playback_fixtures.sh OUT_DIR
set -euo pipefail
out=$1
mkdir -p "$out"
ff() { ffmpeg -hide_banner -loglevel error -nostdin -y "$@"; }
v="-f lavfi -i testsrc=size=320x240:rate=25:duration=10"
a="-f lavfi -i sine=frequency=440:sample_rate=22050:duration=10"
keys="-force_key_frames expr:eq(mod(n,25),0) -g 1000 -sc_threshold 0"
cd "$out"
ff $v $a -c:v mpeg4 $keys -c:a pcm_s16le -ac 1 keys.avi
ff $v $a -c:v libx264 -preset ultrafast $keys -pix_fmt yuv420p -c:a libvorbis -ac 1 keys.mkv
ff -f lavfi -i testsrc=size=320x180:rate=25:duration=2 -c:v mpeg4 wide.avi
ff $a -c:a pcm_s16le -ac 1 tone.avi
touch .stamp
