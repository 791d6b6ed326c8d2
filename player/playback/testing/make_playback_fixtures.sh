#!/usr/bin/env bash
# Clips of the player tests: ten seconds with a key frame every second
# exactly (ten, so the AVI splitter keeps the index), in AVI and Matroska; a wide clip; an AVI with sound only.
# The player handler's clip is long enough for resume positions (stored after
# 5 s, restored beyond 10 s) and tiny otherwise.
# usage: make_playback_fixtures.sh OUT_DIR
set -euo pipefail
out=$1
mkdir -p "$out"
ff() { ffmpeg -hide_banner -loglevel error -nostdin -y "$@"; }
# Sound at 48 kHz, the rate Wine's DirectSound mixes at on a machine without a
# sound card: played at another rate, each second of it is resampled.
v="-f lavfi -i testsrc=size=320x240:rate=25:duration=10"
a="-f lavfi -i sine=frequency=440:sample_rate=48000:duration=10"
keys="-force_key_frames expr:eq(mod(n,25),0) -g 1000 -sc_threshold 0"
cd "$out"
ff $v $a -c:v mpeg4 $keys -c:a pcm_s16le -ac 1 keys.avi
ff $v $a -c:v libx264 -preset ultrafast $keys -pix_fmt yuv420p -c:a libvorbis -ac 1 keys.mkv
ff -f lavfi -i testsrc=size=320x180:rate=25:duration=2 -c:v mpeg4 wide.avi
ff $a -c:a pcm_s16le -ac 1 tone.avi
ff -f lavfi -i testsrc=size=64x48:rate=10:duration=40 -f lavfi -i sine=frequency=440:sample_rate=48000:duration=40 \
   -c:v mpeg4 -g 10 -c:a pcm_s16le -ac 1 handler_clip.avi
# Audio and subtitle options: a stereo AVI, and a transport stream with two
# audio streams behind our stream-selecting MPEG source.
ff -f lavfi -i testsrc=size=64x48:rate=10:duration=3 -f lavfi -i sine=frequency=440:sample_rate=48000:duration=3 \
   -c:v mpeg4 -c:a pcm_s16le -ac 2 stereo.avi
ff -f lavfi -i testsrc=size=160x120:rate=25:duration=3 -f lavfi -i sine=frequency=440:duration=3 \
   -f lavfi -i sine=frequency=880:duration=3 -map 0:v -map 1:a -map 2:a -c:v mpeg2video -c:a mp2 -b:a 128k \
   -f mpegts two_audio.ts
touch .stamp
