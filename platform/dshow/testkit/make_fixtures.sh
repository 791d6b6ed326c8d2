#!/usr/bin/env bash
# Makes the tiny media clips the filter tests read, one per container.
# usage: make_fixtures.sh OUT_DIR
set -euo pipefail
out=$1
mkdir -p "$out"
ff() { ffmpeg -hide_banner -loglevel error -nostdin -y "$@"; }
v="-f lavfi -i testsrc=size=64x48:rate=25:duration=1"
a="-f lavfi -i sine=frequency=440:sample_rate=22050:duration=1"
cd "$out"
ff $v $a -c:v mpeg4 -c:a pcm_s16le -ac 1 clip.avi
ff $v $a -c:v mpeg4 -g 2 -c:a pcm_s16le -ac 1 clip_gop2.avi
ff $v -c:v libx264 -preset ultrafast -g 5 -pix_fmt yuv420p clip_h264.avi
ff $v $a -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a libvorbis -ac 1 clip.mkv
ff $v $a -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -ac 1 clip.mp4
ff $v $a -c:v mpeg2video -c:a mp2 -ac 1 -f vob clip.mpg
ff $v $a -c:v mpeg2video -c:a mp2 -ac 1 -f mpegts clip.ts
ff $v $a -c:v libtheora -c:a libvorbis -ac 1 clip.ogg
ff $v $a -c:v flv -c:a libmp3lame -ar 22050 -ac 1 clip.flv
ff $v $a -c:v wmv2 -c:a wmav2 -ac 1 clip.wmv
ff $a -c:a libmp3lame -ac 1 clip.mp3
ff $a -c:a pcm_s16le -ac 1 clip.wav
ff $v -c:v mpeg1video -f mpeg clip_mpeg1.mpg
# Uncompressed, for the system parsers, which pass compressed video on only for codecs they know.
ff $v -c:v rawvideo -pix_fmt bgr24 clip_raw.avi
touch .stamp
