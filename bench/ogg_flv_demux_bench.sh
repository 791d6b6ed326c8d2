#!/usr/bin/env bash
# Ogg and FLV demultiplexing beside their references, in one run: the native
# ffmpeg copying every stream to a null output, plainly reading the file, and
# each source in a Wine graph; for Ogg also the page headers read per seek.
# usage: bench/ogg_flv_demux_bench.sh BUILD_DIR [RUNS]
# The files (a 30-minute Vorbis stream, a 2-minute FLV with MP3) are made once
# in BUILD_DIR/bench-data.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
runs=${2:-5}
data=$build/bench-data
mkdir -p "$data"
ff() { ffmpeg -hide_banner -loglevel error -nostdin -y "$@"; }
ogg=$data/long_vorbis.ogg
flv=$data/long.flv
[ -s "$ogg" ] || ff -f lavfi -i sine=frequency=440:sample_rate=44100:duration=1800 -c:a libvorbis -ac 2 "$ogg"
[ -s "$flv" ] || ff -f lavfi -i testsrc=size=640x360:rate=25 -f lavfi -i sine=frequency=440:sample_rate=44100 \
  -t 120 -c:v flv1 -b:v 2M -c:a libmp3lame -b:a 128k -ar 44100 "$flv"

. "$here/demux_refs.sh"
for file in "$ogg" "$flv"; do
  demux_beside_refs ogg_flv_demux_bench.exe "$file" "$runs" "$(basename "${file##*.}" | tr a-z A-Z) source"
done
