#!/usr/bin/env bash
# Makes the clips with compressed audio that the splitter tests feed to the
# system's own decoders: AVI files, and bare MP3 frames for the test container.
# usage: make_decoder_fixtures.sh OUT_DIR
set -euo pipefail
out=$1
mkdir -p "$out"
ff() { ffmpeg -hide_banner -loglevel error -nostdin -y "$@"; }
a="-f lavfi -i sine=frequency=440:sample_rate=44100:duration=2"
cd "$out"
ff $a -c:a libmp3lame -ac 2 -b:a 128k avi_mp3.avi
ff $a -c:a mp2 -ac 2 -b:a 192k avi_mp2.avi
ff $a -c:a libmp3lame -ac 2 -b:a 128k -write_xing 0 -id3v2_version 0 frames.mp3
touch .decoder_stamp
