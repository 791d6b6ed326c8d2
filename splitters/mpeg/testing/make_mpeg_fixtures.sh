#!/usr/bin/env bash
# Makes the MPEG program and transport stream clips the MPEG splitter tests read.
# usage: make_mpeg_fixtures.sh FIXTURE_DIR (the clips go to its mpeg folder)
set -euo pipefail
out=$1/mpeg
mkdir -p "$out"
cd "$out"
ff() { ffmpeg -hide_banner -loglevel error -nostdin -y "$@"; }
v="-f lavfi -i testsrc=size=160x120:rate=25:duration=2"
a="-f lavfi -i sine=frequency=440:sample_rate=48000:duration=2"
a2="-f lavfi -i sine=frequency=880:sample_rate=48000:duration=2"
ff $v $a -c:v mpeg2video -b:v 800k -c:a ac3 -b:a 192k -f vob ps_mpeg2_ac3.mpg
ff $v $a -c:v mpeg2video -b:v 800k -c:a mp2 -b:a 128k -f vob ps_mpeg2_mp2.mpg
ff $v $a -c:v mpeg1video -b:v 800k -c:a mp2 -b:a 128k -f mpeg ps_mpeg1_mp2.mpg
ff $v $a -c:v libx264 -preset ultrafast -pix_fmt yuv420p -g 10 -c:a aac -b:a 96k -f mpegts ts_h264_aac.ts
ff $v $a -c:v mpeg2video -b:v 800k -c:a mp2 -b:a 128k -f mpegts ts_mpeg2_mp2.ts
ff $v $a -c:v mpeg1video -b:v 800k -c:a mp2 -b:a 128k -f mpegts ts_mpeg1_mp2.ts
ff $v $a -c:v libx264 -preset ultrafast -pix_fmt yuv420p -g 10 -c:a ac3 -f mpegts -mpegts_m2ts_mode 1 m2ts_h264_ac3.m2ts
# One program, two audio pids of the same type (the second pid is larger).
ff $v $a $a2 -map 0:v -map 1:a -map 2:a -c:v mpeg2video -c:a mp2 -b:a 128k -f mpegts ts_two_audio.ts
# Two programs, each with video and audio.
ff $v $a -f lavfi -i testsrc2=size=160x120:rate=25:duration=2 $a2 -map 0:v -map 1:a -map 2:v -map 3:a \
  -c:v mpeg2video -c:a mp2 -b:a 128k -program title=one:st=0:st=1 -program title=two:st=2:st=3 \
  -f mpegts ts_two_programs.ts
# Audio only, MPEG-1 layer 2 in a program stream.
ff $a -c:a mp2 -b:a 128k -f mpeg ps_mp2_only.mpg
# Head and far tail of a long recording: the tail's clock runs an hour later.
ff -f lavfi -i testsrc=size=320x240:rate=25:duration=20 -f lavfi -i sine=frequency=440:sample_rate=48000:duration=20 \
  -c:v mpeg2video -b:v 4M -c:a mp2 -f mpegts bench_head.ts
ff -f lavfi -i testsrc=size=320x240:rate=25:duration=20 -f lavfi -i sine=frequency=440:sample_rate=48000:duration=20 \
  -c:v mpeg2video -b:v 4M -c:a mp2 -output_ts_offset 3600 -f mpegts bench_tail.ts
ff -f lavfi -i testsrc=size=320x240:rate=25:duration=20 -f lavfi -i sine=frequency=440:sample_rate=48000:duration=20 \
  -c:v mpeg2video -b:v 4M -c:a mp2 -f vob bench_head.mpg
# What ffmpeg's own demuxers take out of the clips: the payload references.
ff -i ps_mpeg2_ac3.mpg -map 0:v -c copy -f mpeg2video ref_ps_mpeg2_ac3.m2v
ff -i ps_mpeg2_ac3.mpg -map 0:a -c copy -f ac3 ref_ps_mpeg2_ac3.ac3
ff -i ts_h264_aac.ts -map 0:v -c copy -f h264 ref_ts_h264_aac.h264
ff -i ts_h264_aac.ts -map 0:a -c copy -f adts ref_ts_h264_aac.aac
ff -i ts_mpeg2_mp2.ts -map 0:a -c copy -f mp2 ref_ts_mpeg2_mp2.mp2
ff -i m2ts_h264_ac3.m2ts -map 0:a -c copy -f ac3 ref_m2ts_h264_ac3.ac3
ff -i ts_two_audio.ts -map 0:2 -c copy -f mp2 ref_ts_two_audio_2.mp2
# Elementary streams the tests pack into PVA.
ff $v -c:v mpeg2video -b:v 800k -f mpeg2video es.m2v
ff $a -c:a mp2 -b:a 128k -f mp2 es.mp2
touch .stamp
