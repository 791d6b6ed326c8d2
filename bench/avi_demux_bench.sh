#!/usr/bin/env bash
# AVI demultiplexing throughput beside its references, in one run: the native
# ffmpeg copying every stream to a null output, plainly reading the file
# (natively and inside Wine), and the AVI source in a Wine graph.
# usage: bench/avi_demux_bench.sh BUILD_DIR [FILE] [RUNS]
# Without FILE a 1.1 GB raw-video OpenDML file (RIFF AVI + AVIX parts) is made
# once in BUILD_DIR/bench-data.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
file=${2:-}
runs=${3:-5}
if [ -z "$file" ]; then
  mkdir -p "$build/bench-data"
  file=$build/bench-data/raw_odml.avi
  if [ ! -s "$file" ]; then
    # 1280x720 BGR24 is 2.76 MB a frame: 400 frames are 1.1 GB, past the 1 GB first RIFF.
    ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i testsrc=size=1280x720:rate=25 \
      -f lavfi -i sine=frequency=440:sample_rate=48000 -t 16 \
      -c:v rawvideo -pix_fmt bgr24 -c:a pcm_s16le "$file"
  fi
fi
file=$(cd "$(dirname "$file")" && pwd)/$(basename "$file")

best() { sort -n | head -1; }
ms_of() { local s e; s=$(date +%s%N); "$@" >/dev/null 2>&1; e=$(date +%s%N); echo $(((e - s) / 1000000)); }

cat "$file" >/dev/null  # warm the page cache
read_ms=$(for i in $(seq "$runs"); do ms_of cat "$file"; done | best)
ffmpeg_ms=$(for i in $(seq "$runs"); do
  ms_of ffmpeg -hide_banner -nostdin -i "$file" -map 0 -c copy -f null -
done | best)
out=$("$here/../tools/wine-run.sh" "$build" "$build/bin/avi_demux_bench.exe" "Z:${file//\//\\}" "$runs")
echo "$out" | grep -v '^best_'
source_ms=$(echo "$out" | sed -n 's/^best_source_ms=//p' | tr -d '\r')
echo
echo "Same run, native references (best of $runs):"
echo "  native read (cat)                         : ${read_ms} ms"
echo "  native ffmpeg -map 0 -c copy -f null      : ${ffmpeg_ms} ms"
echo "  AVI source, load + run (Wine graph)       : ${source_ms} ms"
if [ -n "$source_ms" ] && [ "$source_ms" -le "$ffmpeg_ms" ]; then
  echo "  goal (at least as fast as native ffmpeg)  : met"
else
  echo "  goal (at least as fast as native ffmpeg)  : MISSED"
fi
