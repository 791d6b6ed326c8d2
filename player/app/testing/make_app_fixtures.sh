#!/usr/bin/env bash
# Makes the clips the program tests play and the sample the run command
# plays when it is given no file.
# usage: make_app_fixtures.sh FIXTURE_DIR SAMPLE_PATH
set -euo pipefail
out=$1
sample=$2
mkdir -p "$out" "$(dirname "$sample")"
ff() { ffmpeg -hide_banner -loglevel error -nostdin -y "$@"; }
# Sound at 48 kHz, the rate Wine's DirectSound mixes at on a machine without a
# sound card: played at another rate, each second of it is resampled.
a="-f lavfi -i sine=frequency=440:sample_rate=48000:duration=4"
ff -f lavfi -i testsrc=size=160x120:rate=25:duration=4 $a -c:v mpeg4 -q:v 3 -c:a pcm_s16le -ac 2 "$out/app_clip.avi"
ff -f lavfi -i testsrc=size=160x120:rate=25:duration=4 $a -c:v rawvideo -pix_fmt bgr24 -c:a pcm_s16le -ac 2 \
  "$out/app_clip_raw.avi"
# MPEG-2 video in a program stream, for the built-in decoder's way in.
ff -f lavfi -i testsrc=size=160x120:rate=25:duration=4 $a -c:v mpeg2video -q:v 3 -c:a mp2 -b:a 128k -shortest \
  -f vob "$out/app_clip_mpeg2.mpg"
# Four solid quadrants (red, green, blue, white) with sound, for reading the
# picture back; long enough to still play when a loaded machine has opened it.
q="color=c=red:s=80x64:r=25:d=6[a];color=c=lime:s=80x64:r=25:d=6[b];color=c=blue:s=80x64:r=25:d=6[c]"
q="$q;color=c=white:s=80x64:r=25:d=6[d];[a][b]hstack[t];[c][d]hstack[u];[t][u]vstack"
ff -f lavfi -i "$q" -f lavfi -i sine=frequency=440:sample_rate=48000:duration=6 -c:v mpeg4 -q:v 2 \
  -c:a pcm_s16le -ac 2 "$out/app_quadrants.avi"
# The sample runs a minute: a user who starts the run command sees it play,
# however long the first start of Wine takes.
ff -f lavfi -i testsrc=size=320x240:rate=25:duration=60 -f lavfi -i sine=frequency=440:sample_rate=48000:duration=60 \
  -c:v mpeg4 -q:v 3 -c:a pcm_s16le -ac 2 "$sample"
# Clips of 20 s of the families a user opens, for the tests that watch the
# program's window as a user does.
v="-f lavfi -i testsrc=size=320x240:rate=25:duration=20"
a20="-f lavfi -i sine=frequency=440:sample_rate=48000:duration=20"
ff $v $a20 -c:v mpeg4 -q:v 3 -c:a libmp3lame -ac 2 "$out/long_mpeg4_mp3.avi"
ff $v $a20 -c:v mpeg4 -q:v 3 -c:a pcm_s16le -ac 2 "$out/long_mpeg4_pcm.avi"
# MJPEG as cameras write it (4:2:0; the encoder would pick 4:4:4 for this source).
ff $v $a20 -c:v mjpeg -pix_fmt yuvj420p -q:v 5 -c:a pcm_s16le -ac 2 "$out/long_mjpeg_pcm.avi"
ff -f lavfi -i testsrc=size=160x120:rate=25:duration=20 $a20 -c:v rawvideo -pix_fmt bgr24 -c:a pcm_s16le -ac 2 \
  "$out/long_raw_pcm.avi"
ff $v $a20 -c:v mjpeg -pix_fmt yuvj420p -q:v 5 -c:a pcm_s16le -ac 2 "$out/long_mjpeg_pcm.mov"
ff $v $a20 -c:v libx264 -pix_fmt yuv420p -preset veryfast -c:a aac -ac 2 "$out/long_h264_aac.mkv"
# 40 s clips for the seek bar: a click near its end must end them well before.
v40="-f lavfi -i testsrc=size=160x120:rate=25:duration=40"
a40="-f lavfi -i sine=frequency=440:sample_rate=48000:duration=40"
ff $v40 $a40 -c:v mpeg4 -q:v 5 -c:a libmp3lame -ac 2 "$out/seek_mpeg4_mp3.avi"
ff $v40 $a40 -c:v libx264 -pix_fmt yuv420p -preset veryfast -c:a aac -ac 2 "$out/seek_h264_aac.mp4"
# Black pictures for reading subtitle lines back: every light pixel is a line.
# 17 s: the second line of the subtitle file beside it lasts until 13 s, so a
# seek from late in the first still lands seconds before its end.
ff -f lavfi -i color=c=black:s=320x240:r=25:d=17 -f lavfi -i sine=frequency=440:sample_rate=48000:duration=17 \
  -c:v mpeg4 -q:v 3 -c:a pcm_s16le -ac 2 "$out/black_clip.avi"
# The same black picture with its two lines as a text track inside the file (SubRip
# and SSA in Matroska, timed text in MP4).
lines="$out/black_lines.srt"
printf '1\r\n00:00:02,000 --> 00:00:05,000\r\nI\r\n\r\n2\r\n00:00:06,000 --> 00:00:11,000\r\nWWWWWWWWWW\r\n\r\n' \
  >"$lines"
vb="-f lavfi -i color=c=black:s=320x240:r=25:d=14"
ab="-f lavfi -i sine=frequency=440:sample_rate=48000:duration=14"
ff $vb $ab -i "$lines" -map 0 -map 1 -map 2 -c:v libx264 -pix_fmt yuv420p -preset veryfast -c:a aac -ac 2 -c:s srt \
  "$out/black_text_track.mkv"
ff $vb $ab -i "$lines" -map 0 -map 1 -map 2 -c:v libx264 -pix_fmt yuv420p -preset veryfast -c:a aac -ac 2 \
  -c:s mov_text "$out/black_text_track.mp4"
ff $vb $ab -i "$lines" -map 0 -map 1 -map 2 -c:v libx264 -pix_fmt yuv420p -preset veryfast -c:a aac -ac 2 -c:s ass \
  "$out/black_ssa_track.mkv"
rm -f "$lines"
touch "$out/.stamp"
