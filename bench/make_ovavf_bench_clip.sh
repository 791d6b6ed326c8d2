#!/usr/bin/env bash
# The clip of the decode benchmark: 12 s of 720p H.264 in AVI, and the same
# stream as a bare Annex B file for the direct libavcodec reference.
# usage: make_ovavf_bench_clip.sh OUT_DIR
set -euo pipefail
mkdir -p "$1" && cd "$1"
ff() { ffmpeg -hide_banner -loglevel error -nostdin -y "$@"; }
ff -f lavfi -i testsrc2=size=1280x720:rate=25:duration=12 -c:v libx264 -preset veryfast -pix_fmt yuv420p h264_720p.avi
ff -i h264_720p.avi -c:v copy -f h264 h264_720p.h264
touch .stamp
