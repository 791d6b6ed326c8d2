#!/usr/bin/env bash
# Makes the MP4, M4A and MOV clips the movie-access and splitter tests read.
# usage: make_mp4_fixtures.sh OUT_DIR
set -euo pipefail
out=$1
mkdir -p "$out"
ff() { ffmpeg -hide_banner -loglevel error -nostdin -y "$@"; }
v="-f lavfi -i testsrc=size=64x48:rate=25:duration=2"
a="-f lavfi -i sine=frequency=440:sample_rate=22050:duration=2"
cd "$out"
ff $v $a -c:v libx264 -preset ultrafast -g 10 -bf 2 -pix_fmt yuv420p -c:a aac -ac 1 h264_aac.mp4
ff $v $a -c:v libx264 -preset ultrafast -g 10 -bf 2 -pix_fmt yuv420p -c:a aac -ac 1 -movflags +faststart \
  h264_aac_faststart.mp4
ff $v $a -c:v mjpeg -c:a pcm_s16le -ac 2 mjpeg_pcm.mov
ff $a -c:a aac -ac 1 -metadata title="Song" -metadata artist="Singer" -metadata album="Record" \
  -metadata track=3 -metadata date=2001 -metadata genre="Pop" -metadata comment="Notes" audio.m4a
cat > subs.srt <<'SRT'
1
00:00:00,200 --> 00:00:00,900
First line

2
00:00:01,000 --> 00:00:01,600
Second
line
SRT
cat > chapters.txt <<'META'
;FFMETADATA1
[CHAPTER]
TIMEBASE=1/1000
START=0
END=1000
title=Opening
[CHAPTER]
TIMEBASE=1/1000
START=1000
END=2000
title=Ending
META
ff $v -i subs.srt -i chapters.txt -map 0:v -map 1:s -map_metadata 2 -map_chapters 2 -c:v libx264 -preset ultrafast \
  -pix_fmt yuv420p -c:s mov_text text_chapters.mp4
# Streams Wine's own decoders take.
ff $a -c:a libmp3lame -ac 1 mp3.mp4
ff $a -c:a mp2 -ac 1 mp2.mp4
ff $v -c:v mpeg1video -g 5 mpeg1.mp4
# What the native prober reads from each clip: its packet table (raw times, no edit lists).
for f in *.mp4 *.m4a *.mov; do
  ffprobe -v error -ignore_editlist 1 -show_entries packet=stream_index,pts_time,duration_time,size,flags \
    -of csv=p=0 "$f" > "$f.packets"
done
touch .stamp
