#!/usr/bin/env bash
# Clips for the Ogg and FLV tests, with the packet tables ffprobe reads from them.
# usage: make_ogg_flv_fixtures.sh OUT_DIR
set -euo pipefail
out=$1
mkdir -p "$out"
cd "$out"
ff() { ffmpeg -hide_banner -loglevel error -nostdin -y "$@"; }
a="-f lavfi -i sine=frequency=440:sample_rate=44100:duration=2"
ff $a -c:a libvorbis -ac 2 -metadata TITLE=A -metadata ARTIST=B ogg_vorbis.ogg
ffprobe -v error -select_streams a:0 -show_entries packet=pts,size -of csv=p=0 ogg_vorbis.ogg > ogg_vorbis.ogg.packets
# MPEG audio frames without tags, for wrapping into test-made OGM files.
ff $a -c:a libmp3lame -b:a 64k -ac 1 -write_xing 0 -id3v2_version 0 -f mp3 ogg_frames.mp3
# FLV with H.264 and AAC, and with Sorenson H.263 and MP3.
v="-f lavfi -i testsrc=size=160x120:rate=25:duration=2"
ff $v $a -c:v libx264 -preset ultrafast -g 10 -bf 2 -pix_fmt yuv420p -c:a aac -ac 1 -shortest flv_h264.flv
ff $v $a -c:v flv -g 10 -c:a libmp3lame -ar 22050 -ac 1 -shortest flv_h263.flv
for f in flv_h264.flv flv_h263.flv; do
  ffprobe -v error -select_streams v:0 -show_entries packet=pts,size,flags -of csv=p=0 "$f" > "$f.video"
  ffprobe -v error -select_streams a:0 -show_entries packet=pts,size,flags -of csv=p=0 "$f" > "$f.audio"
done
