#!/usr/bin/env bash
# Clips of the audio decode benchmark: 48 kHz stereo MP3 and AAC, each as
# an elementary stream (for the direct libavcodec reference) and in AVI.
# usage: make_ovavf_audio_bench_clip.sh OUT_DIR
set -euo pipefail
mkdir -p "$1" && cd "$1"
ff() { ffmpeg -hide_banner -loglevel error -nostdin -y "$@"; }
# The same signal for 600 s ("long_"): throughput once start and end weigh little.
for len in 60 600; do
  pre=$([ $len = 60 ] || echo long_)
  src="-f lavfi -i aevalsrc=0.4*sin(2*PI*440*t)+0.1*sin(2*PI*5000*t)|0.4*sin(2*PI*660*t):s=48000:d=$len"
  ff $src -c:a libmp3lame -b:a 192k ${pre}audio.mp3
  ff -i ${pre}audio.mp3 -c:a copy ${pre}audio_mp3.avi
  ff $src -c:a aac -b:a 192k -f adts ${pre}audio.aac
  ff -i ${pre}audio.aac -c:a copy ${pre}audio_aac.avi
done
touch .audio_stamp
