#!/usr/bin/env bash
# The splitters' cost per sample over files of many small samples, in one run:
# for each file the native ffmpeg copying every stream to a null output, then
# (sample_cost_bench.exe in Wine) plainly reading it, the source in Wine's graph
# and the same graph's floor with as many empty samples.
# usage: bench/sample_cost_bench.sh BUILD_DIR [RUNS]
# The files are made by the native ffmpeg in a temporary folder, removed at the end:
# a 1.1 GB 640x480 raw AVI with PCM, and a 10-minute 320x240 H.264/AAC clip as
# Matroska, MPEG-TS and MP4.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
runs=${2:-3}
tmp=$(mktemp -d "${TMPDIR:-/tmp}/sample-cost.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
ff() { ffmpeg -hide_banner -loglevel error -nostdin -y "$@"; }

ff -f lavfi -i testsrc=size=640x480:rate=25 -f lavfi -i sine=frequency=440:sample_rate=48000 -t 48 \
  -c:v rawvideo -pix_fmt bgr24 -c:a pcm_s16le "$tmp/raw640.avi"
ff -f lavfi -i testsrc=size=320x240:rate=25 -f lavfi -i sine=frequency=440:sample_rate=48000 -t 600 \
  -c:v libx264 -preset ultrafast -g 250 -b:v 650k -pix_fmt yuv420p -c:a aac -b:a 128k "$tmp/h264.mkv"
ff -i "$tmp/h264.mkv" -map 0 -c copy -f mpegts "$tmp/h264.ts"
ff -i "$tmp/h264.mkv" -map 0 -c copy "$tmp/h264.mp4"

. "$here/demux_refs.sh"
summary=()
for entry in avi:raw640.avi mkv:h264.mkv ts:h264.ts mp4:h264.mp4; do
  kind=${entry%%:*}
  file=$tmp/${entry#*:}
  cat "$file" >/dev/null  # warm the page cache
  ffmpeg_ms=$(for i in $(seq "$runs"); do
    ms_of ffmpeg -hide_banner -nostdin -i "$file" -map 0 -c copy -f null -
  done | best)
  out=$("$here/../tools/wine-run.sh" "$build" "$build/bin/sample_cost_bench.exe" "$kind" "$(wine_path "$file")" "$runs")
  echo "$out" | grep -v '^best_\|^samples='
  val() { echo "$out" | sed -n "s/^$1=//p" | tr -d '\r'; }
  echo "  native ffmpeg -map 0 -c copy -f null (best of $runs): $ffmpeg_ms ms"
  summary+=("$(printf '%-4s %8s %8s %8s %8s %8s %8s' "$kind" "$(val samples)" "$(val best_floor_ms)" \
    "$(val best_read_ms)" "$(val best_source_ms)" "$(val best_load_ms)" "$ffmpeg_ms")")
done
echo
echo "Same run, best of $runs, milliseconds (source: run to end of stream; ffmpeg: whole command):"
printf '%-4s %8s %8s %8s %8s %8s %8s\n' kind samples floor read source load ffmpeg
printf '%s\n' "${summary[@]}"
