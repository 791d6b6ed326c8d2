#!/usr/bin/env bash
# Makes the ASF clips of the ASF source tests: WMV2 video with WMA2 audio, and
# MP3 audio in ASF for the system's own MP3 decoder.
# usage: make_asf_fixtures.sh OUT_DIR
set -euo pipefail
out=$1
mkdir -p "$out"
ff() { ffmpeg -hide_banner -loglevel error -nostdin -y "$@"; }
v="-f lavfi -i testsrc=size=160x120:rate=25:duration=4"
a="-f lavfi -i sine=frequency=440:sample_rate=44100:duration=4"
cd "$out"
ff $v $a -c:v wmv2 -g 25 -b:v 300k -c:a wmav2 -ac 2 -b:a 64k asf_wmv2.wmv
ff $a -c:a libmp3lame -ac 2 -b:a 128k -f asf asf_mp3.asf
