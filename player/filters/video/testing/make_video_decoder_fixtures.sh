#!/usr/bin/env bash
# Makes the elementary streams the built-in video decoder tests feed it.
# usage: make_video_decoder_fixtures.sh OUT_DIR
set -euo pipefail
out=$1
mkdir -p "$out"
ff() { ffmpeg -hide_banner -loglevel error -nostdin -y "$@"; }
cd "$out"
# MPEG-2, 176x144 (11 x 9 macroblocks), 36 frames, closed GOPs of 12 with two
# B pictures, alternate scan, intra VLC and the non-linear quantiser scale.
# One encoder thread: with several, the motion search (and so the f_codes the
# tests check) changes from run to run.
ff -f lavfi -i testsrc=size=176x144:rate=25:duration=1.44 -c:v mpeg2video -threads 1 -g 12 -bf 2 -flags +cgop -sc_threshold 1000000000 \
  -alternate_scan 1 -intra_vlc 1 -non_linear_quant 1 -q:v 4 -qmax 28 -pix_fmt yuv420p -f mpeg2video mpeg2_clip.m2v
# H.264 at 1920x1080 (1088 coded) with 16 reference frames: two pictures.
ff -f lavfi -i testsrc=size=1920x1080:rate=25:duration=0.08 -c:v libx264 -preset ultrafast -x264-params ref=16 \
  -pix_fmt yuv420p -f h264 h264_refs16_1080.h264
# H.264, 176x144, 30 frames: I and P references (3 at most) and B pictures in
# between, IDR every 12; the display order as ffprobe sees it (byte positions).
ff -f lavfi -i testsrc=size=176x144:rate=25:duration=1.2 -c:v libx264 -preset ultrafast \
  -x264-params ref=3:bframes=2:b-pyramid=0:keyint=12:min-keyint=12:scenecut=0 -pix_fmt yuv420p -f h264 h264_clip.h264
ffprobe -v error -show_entries frame=pkt_pos -of csv=p=0 h264_clip.h264 | grep -E '^[0-9]+' | tr -d ',' > h264_clip.order
touch .stamp
