#!/usr/bin/env bash
# MPEG demultiplexing beside its references, in one run: the native ffmpeg
# copying every stream to a null output, plainly reading the file (natively and
# inside Wine), and the MPEG source in a Wine graph, for a large transport and a
# large program stream; then opening and seeking in a sparse file of several GB
# (a recording's head at the start and its tail, an hour later, at the end).
# usage: bench/mpeg_demux_bench.sh BUILD_DIR [RUNS] [SPARSE_GB]
# The files are made once in BUILD_DIR/bench-data (about 4 GB of disk).
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
runs=${2:-5}
sparse_gb=${3:-6}
data=$build/bench-data
mkdir -p "$data"
ff() { ffmpeg -hide_banner -loglevel error -nostdin -y "$@"; }

# About 1 GB each: a 20 s clip at a constant 15 Mbit/s looped by stream copy (time stamps run on).
clip=$data/mpeg_clip.ts
[ -s "$clip" ] || ff -f lavfi -i testsrc=size=720x576:rate=25:duration=20 \
  -f lavfi -i sine=frequency=440:sample_rate=48000:duration=20 \
  -c:v mpeg2video -b:v 15M -minrate 15M -maxrate 15M -bufsize 3M -c:a mp2 -b:a 192k -f mpegts "$clip"
[ -s "$data/mpeg_big.ts" ] || ff -stream_loop 27 -i "$clip" -map 0 -c copy -f mpegts "$data/mpeg_big.ts"
[ -s "$data/mpeg_big.mpg" ] || ff -stream_loop 27 -i "$clip" -map 0 -c copy -f vob "$data/mpeg_big.mpg"

# Sparse, several GB: the big stream at byte 0 and the same stream an hour later
# ending at the last byte, a hole between (what a long recording's open and
# seek see, without writing the gigabytes).
sparse=$data/mpeg_sparse.ts
if [ ! -s "$sparse" ]; then
  ff -i "$data/mpeg_big.ts" -map 0 -c copy -output_ts_offset 3600 -f mpegts "$data/mpeg_big_tail.ts"
  tail_bytes=$(stat -c %s "$data/mpeg_big_tail.ts")
  total=$((sparse_gb * 1024 * 1024 * 1024 / 188 * 188))
  cp "$data/mpeg_big.ts" "$sparse"
  truncate -s $((total - tail_bytes)) "$sparse"
  cat "$data/mpeg_big_tail.ts" >>"$sparse"
  rm "$data/mpeg_big_tail.ts"
fi

. "$here/demux_refs.sh"
for file in "$data/mpeg_big.ts" "$data/mpeg_big.mpg"; do
  demux_beside_refs mpeg_demux_bench.exe "$file" "$runs" "MPEG source"
done

# Seeks in the long stream, then in the sparse file: into the head, into the
# tail an hour later, and into the hole (where no time stamp is near).
bench=$build/bin/mpeg_demux_bench.exe
"$here/../tools/wine-run.sh" "$build" "$bench" --seek "$(wine_path "$data/mpeg_big.ts")" 100 300 500
"$here/../tools/wine-run.sh" "$build" "$bench" --seek "$(wine_path "$sparse")" 100 3900 2000
