#!/usr/bin/env bash
# Makes the Matroska clips the splitter tests read.
# usage: make_mkv_fixtures.sh FIXTURE_DIR (the clips go to its mkv folder)
set -euo pipefail
out=$1/mkv
mkdir -p "$out"
ff() { ffmpeg -hide_banner -loglevel error -nostdin -y "$@"; }
v="-f lavfi -i testsrc=size=64x48:rate=25:duration=2"
a="-f lavfi -i sine=frequency=440:sample_rate=44100:duration=2"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
cd "$out"

cat > subs.srt <<'SRT'
1
00:00:00,200 --> 00:00:00,900
First line

2
00:00:01,000 --> 00:00:01,600
Second line
SRT
cat > subs.ass <<'ASS'
[Script Info]
ScriptType: v4.00+

[V4+ Styles]
Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding
Style: Default,DejaVu Sans,20,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,1,0,2,10,10,10,1

[Events]
Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text
Dialogue: 0,0:00:00.30,0:00:01.20,Default,,0,0,0,,Styled line
ASS

x264="-c:v libx264 -preset ultrafast -g 12 -pix_fmt yuv420p"
ff $v $a $x264 -c:a aac -ac 1 -metadata:s:a:0 language=ger -metadata:s:a:0 title=Commentary h264_aac.mkv
ff $v $a $x264 -c:a aac -ac 1 -live 1 h264_aac_nocues.mkv
ff $v $a -c:v libvpx-vp9 -deadline realtime -cpu-used 8 -c:a libopus -ac 1 vp9_opus.webm
ff $v $a -c:v libvpx-vp9 -deadline realtime -cpu-used 8 -c:a libopus -ac 1 -f matroska vp9_opus.mkv
ff $v -i subs.srt -i subs.ass $x264 -c:s:0 srt -c:s:1 ass -map 0:v -map 1 -map 2 \
    -attach "$font" -metadata:s:t mimetype=application/x-truetype-font subs_font.mkv
ff $a -c:a libmp3lame -ac 1 mp3.mka
ff $a -c:a mp2 -ac 1 mp2.mka
touch .stamp
