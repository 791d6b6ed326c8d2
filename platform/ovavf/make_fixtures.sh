#!/usr/bin/env bash
# Short clips in every codec the video transform tests decode, each with the
# native ffmpeg's own decode beside it (raw 4:2:0 frames, NAME.yuv).
# usage: make_fixtures.sh OUT_DIR
set -euo pipefail
out=$1
mkdir -p "$out"
cd "$out"
ff() { ffmpeg -hide_banner -loglevel error -nostdin -y "$@"; }
src="-f lavfi -i testsrc=size=128x96:rate=25:duration=0.4"
ff $src -c:v mpeg4 -vtag XVID v_mpeg4.avi
ff $src -c:v libx264 -preset ultrafast -pix_fmt yuv420p v_h264.avi
ff $src -c:v msmpeg4 v_div3.avi
ff $src -c:v wmv2 v_wmv2.avi
ff $src -c:v mjpeg -pix_fmt yuvj420p v_mjpeg.avi
ff $src -c:v h263 v_h263.avi
ff $src -c:v flv v_flv1.avi
ff $src -c:v libvpx -b:v 500k v_vp8.avi
ff $src -c:v libvpx-vp9 -b:v 500k v_vp9.avi
ff $src -c:v mpeg1video v_mpeg1.avi
ff $src -c:v mpeg2video v_mpeg2.avi
ff $src -c:v rawvideo -pix_fmt bgr24 v_raw.avi
# MPEG-1 system stream for the system MPEG splitter.
ff $src -c:v mpeg1video -f mpeg s_mpeg1.mpg
for f in v_*.avi s_mpeg1.mpg; do
  ff -i "$f" -fps_mode passthrough -f rawvideo -pix_fmt yuv420p "${f%.*}.yuv"
done
# A damaged copy of the H.264 clip (named apart from the clips decoded above): the payloads of frames 3 and 4 overwritten,
# the file's structure left whole.
python3 - v_h264.avi d_h264.avi <<'PY'
import random, struct, sys
data = bytearray(open(sys.argv[1], 'rb').read())
random.seed(7)
at, n = 0, 0
while True:
    at = data.find(b'00dc', at)
    if at < 0:
        break
    size = struct.unpack_from('<I', data, at + 4)[0]
    if n in (3, 4) and size > 16:
        for i in range(at + 8 + 4, at + 8 + size):
            data[i] = random.randrange(256)
    n += 1
    at += 8
open(sys.argv[2], 'wb').write(data)
PY
# Subtitle shown over the whole clip.
printf '1\r\n00:00:00,000 --> 00:00:05,000\r\nHELLO\r\n\r\n' > sub.srt
# The MPEG-4 clip again in Matroska with a text track: one line for its first half.
printf '1\r\n00:00:00,000 --> 00:00:00,200\r\nHELLO\r\n\r\n' > half.srt
ff -i v_mpeg4.avi -i half.srt -map 0 -map 1 -c:v copy -c:s ass t_text.mkv
rm -f half.srt
touch .stamp
