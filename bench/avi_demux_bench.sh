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

. "$here/demux_refs.sh"
demux_beside_refs avi_demux_bench.exe "$file" "$runs" "AVI source"
if [ -n "$source_ms" ] && [ "$source_ms" -le "$ffmpeg_ms" ]; then
  echo "  goal (at least as fast as native ffmpeg)  : met"
else
  echo "  goal (at least as fast as native ffmpeg)  : MISSED"
fi
