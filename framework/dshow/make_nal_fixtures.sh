#!/usr/bin/env bash
# Makes the raw H.264 streams the NAL unit reader tests walk.
# usage: make_nal_fixtures.sh OUT_DIR
set -euo pipefail
out=$1
mkdir -p "$out"
ff() { ffmpeg -hide_banner -loglevel error -nostdin -y "$@"; }
cd "$out"
# Ten frames, an IDR every fifth, start-code framing.
ff -f lavfi -i testsrc=size=64x48:rate=25:duration=0.4 -c:v libx264 -preset ultrafast -g 5 -bf 0 \
  -pix_fmt yuv420p -bsf:v h264_mp4toannexb -f h264 nal_clip.h264
touch .nal_stamp
