# What the demultiplexing benchmark scripts share (sourced, with $build and $here set):
# best-of-N timing of native commands, and one source's run in Wine beside the native
# read and the native ffmpeg of the same file, in the same run.
best() { sort -n | head -1; }
ms_of() { local s e; s=$(date +%s%N); "$@" >/dev/null 2>&1; e=$(date +%s%N); echo $(((e - s) / 1000000)); }
wine_path() { echo "Z:${1//\//\\}"; }

# usage: demux_beside_refs EXE FILE RUNS LABEL
# Prints the benchmark's table and the references; leaves read_ms, ffmpeg_ms and source_ms set.
demux_beside_refs() {
  local exe=$1 file=$2 runs=$3 label=$4 out
  cat "$file" >/dev/null  # warm the page cache
  read_ms=$(for i in $(seq "$runs"); do ms_of cat "$file"; done | best)
  ffmpeg_ms=$(for i in $(seq "$runs"); do
    ms_of ffmpeg -hide_banner -nostdin -i "$file" -map 0 -c copy -f null -
  done | best)
  out=$("$here/../tools/wine-run.sh" "$build" "$build/bin/$exe" "$(wine_path "$file")" "$runs")
  echo "$out" | grep -v '^best_'
  source_ms=$(echo "$out" | sed -n 's/^best_source_ms=//p' | tr -d '\r')
  echo
  echo "Same run, native references for $(basename "$file") (best of $runs):"
  printf '  %-42s: %s ms\n' "native read (cat)" "$read_ms" "native ffmpeg -map 0 -c copy -f null" "$ffmpeg_ms" \
    "$label, load + run (Wine graph)" "$source_ms"
  echo
}
