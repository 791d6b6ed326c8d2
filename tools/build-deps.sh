#!/usr/bin/env bash
# Cross-builds the third-party libraries as static x86-64 Windows libraries from
# Debian's source packages, into a cache outside the repository.
# The cache key covers this recipe and the source package versions, so a warm
# machine skips the work and a changed recipe rebuilds.
#   build-deps.sh                 build when the cache is cold
#   build-deps.sh --print-prefix  print the install prefix (builds nothing)
set -euo pipefail

triple=x86_64-w64-mingw32
cache=${VAZ_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vazplayer-deps}
jobs=$(nproc)
log() { printf '[deps] %s\n' "$*" >&2; }
# Runs a build step with its output kept aside; shows the end of it on failure.
quiet() {
  local out; out=$(mktemp)
  if "$@" >"$out" 2>&1; then rm -f "$out"; else tail -n 40 "$out" >&2; rm -f "$out"; return 1; fi
}

src_packages=(ffmpeg sqlite3 mpg123 opencore-amr minizip supertux)

versions() {
  local p
  for p in "${src_packages[@]}"; do
    printf '%s=%s\n' "$p" "$(apt-cache showsrc "$p" 2>/dev/null | awk '/^Version:/ && !v {v=$2} END {print v}')"
  done
  dpkg-query -W -f='${Package}=${Version}\n' libz-mingw-w64-dev g++-mingw-w64-x86-64-posix 2>/dev/null
}

patches=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/patches
key=$( { cat "${BASH_SOURCE[0]}" "$patches"/ffmpeg-*.patch; versions; } | sha256sum | cut -c1-16)
prefix="$cache/$key"

if [ "${1:-}" = --print-prefix ]; then echo "$prefix"; exit 0; fi
if [ -f "$prefix/.complete" ]; then log "cache warm: $prefix"; exit 0; fi

work="$cache/work-$key"
dl="$cache/src"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$dl" "$prefix/include" "$prefix/lib"
export PATH="/usr/lib/ccache:$PATH"
export CC="$triple-gcc-posix" CXX="$triple-g++-posix" AR="$triple-ar" RANLIB="$triple-ranlib"

# Upstream tarball of a source package; Debian's packaging files are not needed.
orig_tarball() {
  local p=$1 v f
  v=$(apt-cache showsrc "$p" | awk '/^Version:/ && !v {v=$2} END {print v}')
  v=${v#*:}; v=${v%-*}
  f=$(ls "$dl/${p}_${v}".orig.tar.* 2>/dev/null | grep -v '\.asc$' | head -n1 || true)
  if [ -z "$f" ]; then
    log "fetching source of $p"
    # Missing signature or packaging files must not stop us: only the orig tarball is used.
    (cd "$dl" && apt-get source --download-only -qq "$p" >/dev/null 2>&1) || true
    f=$(ls "$dl/${p}_${v}".orig.tar.* 2>/dev/null | grep -v '\.asc$' | head -n1 || true)
  fi
  [ -n "$f" ] || { log "no source tarball for $p"; exit 1; }
  echo "$f"
}

unpack() { # package [tar member patterns...]
  local p=$1; shift
  local f; f=$(orig_tarball "$p")
  mkdir -p "$work/$p"
  tar -xf "$f" -C "$work/$p" --strip-components=1 --wildcards "$@"
  echo "$work/$p"
}

build_zlib() {
  log zlib
  cp /usr/$triple/include/zlib.h /usr/$triple/include/zconf.h "$prefix/include/"
  cp /usr/$triple/lib/libz.a "$prefix/lib/"
}

build_sqlite() {
  log sqlite
  local d; d=$(unpack sqlite3)
  mkdir -p "$d/b" && cd "$d/b"
  # The amalgamation is generated with host tools; only sqlite3.c is cross-compiled.
  CC=gcc AR=ar RANLIB=ranlib quiet ../configure --disable-tcl --disable-readline --disable-editline
  CC=gcc quiet make -j"$jobs" sqlite3.c
  $CC -O2 -w -DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_FTS5 -c sqlite3.c -o sqlite3.o
  $AR rcs "$prefix/lib/libsqlite3.a" sqlite3.o
  cp sqlite3.h "$d/src/sqlite3ext.h" "$prefix/include/" 2>/dev/null || cp sqlite3.h "$prefix/include/"
}

build_minizip() {
  log minizip
  local d; d=$(unpack minizip)
  mkdir -p "$prefix/include/minizip"
  cd "$d"
  local o=()
  for s in ioapi unzip zip iowin32 mztools; do
    $CC -O2 -w -I"$prefix/include" -c "$s.c" -o "$s.o"; o+=("$s.o")
  done
  $AR rcs "$prefix/lib/libminizip.a" "${o[@]}"
  cp ioapi.h unzip.h zip.h iowin32.h mztools.h crypt.h "$prefix/include/minizip/"
}

build_squirrel() {
  log "squirrel (3.1 tree of supertux)"
  local d; d=$(unpack supertux '*/external/squirrel/*')
  cd "$d/external/squirrel"
  local lib
  for lib in squirrel sqstdlib; do
    printf '%s\n' "$lib"/*.cpp |
      xargs -P "$jobs" -I{} $CXX -O2 -w -fno-strict-aliasing -D_SQ64 -Iinclude -c {} -o {}.o
    $AR rcs "$prefix/lib/lib$lib.a" "$lib"/*.cpp.o
  done
  mkdir -p "$prefix/include/squirrel"
  cp include/*.h "$prefix/include/squirrel/"
}

build_amrnb() {
  log opencore-amr
  local d; d=$(unpack opencore-amr)
  # Only the decoder is needed; compiled directly, as upstream's libtool build is slow.
  local amr=opencore/codecs_v2/audio/gsm_amr nb=opencore/codecs_v2/audio/gsm_amr/amr_nb
  cd "$d"
  local skip='/(decoder_gsm_amr|pvgsmamrdecoder|bits2prm|copy|div_32|l_abs|r_fft|vad1|vad2)\.cpp$'
  { echo amrnb/wrapper.cpp; ls "$nb"/dec/src/*.cpp "$nb"/common/src/*.cpp | grep -Ev "$skip"; } |
    xargs -P "$jobs" -I{} $CXX -O2 -w -fno-exceptions -fno-rtti -DDISABLE_AMRNB_ENCODER \
      -Ioscl -I"$nb/dec/src" -I"$nb/common/include" -I"$nb/dec/include" \
      -I"$amr/common/dec/include" -I"$nb/enc/src" -c {} -o {}.o
  $AR rcs "$prefix/lib/libopencore-amrnb.a" amrnb/wrapper.cpp.o "$nb"/dec/src/*.cpp.o "$nb"/common/src/*.cpp.o
  mkdir -p "$prefix/include/opencore-amrnb"
  # FFmpeg's wrapper includes both interface headers, even with its encoder disabled.
  cp amrnb/interf_dec.h amrnb/interf_enc.h "$prefix/include/opencore-amrnb/"
}

build_mpg123() {
  log mpg123
  local d; d=$(unpack mpg123)
  mkdir -p "$d/b" && cd "$d/b"
  quiet ../configure --host=$triple --prefix="$prefix" --disable-shared --enable-static \
    --enable-modules=no --with-audio=dummy --with-cpu=x86-64
  quiet make -j"$jobs" && quiet make install
}

build_ffmpeg() {
  log ffmpeg
  local d; d=$(unpack ffmpeg)
  # Our additions to libavformat (tools/patches/ffmpeg-*.patch).
  for f in "$patches"/ffmpeg-*.patch; do patch -s -d "$d" -p1 < "$f"; done
  local decoders=(
    mpeg1video mpeg2video mpeg4 msmpeg4v1 msmpeg4v2 msmpeg4v3 h263 h264 hevc
    vc1 wmv1 wmv2 wmv3 vp6 vp6f vp6a vp8 vp9 theora flv mjpeg h263p h263i rawvideo
    aac aac_latm mp1 mp1float mp2 mp2float mp3 mp3float ac3 eac3 dca vorbis opus flac
    wmav1 wmav2 libopencore_amrnb
    pcm_s16le pcm_s16be pcm_u8 pcm_s24le pcm_s24be pcm_s32le pcm_f32le pcm_f64le pcm_alaw pcm_mulaw
    pcm_dvd pcm_bluray
    adpcm_ms adpcm_ima_wav adpcm_ima_qt adpcm_swf adpcm_yamaha adpcm_g726
  )
  local parsers=(mpegvideo mpeg4video h263 h264 hevc vc1 vp8 vp9 mjpeg aac aac_latm
    mpegaudio ac3 dca vorbis opus flac)
  local join; join() { local IFS=,; echo "$*"; }
  mkdir -p "$d/b" && cd "$d/b"
  PKG_CONFIG_PATH="$prefix/lib/pkgconfig" PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" \
  quiet ../configure --prefix="$prefix" --enable-cross-compile --target-os=mingw32 --arch=x86_64 \
    --cross-prefix=$triple- --cc="$CC" --cxx="$CXX" --pkg-config=pkg-config \
    --extra-cflags="-I$prefix/include" --extra-ldflags="-L$prefix/lib" \
    --enable-static --disable-shared --enable-gpl --enable-version3 \
    --disable-autodetect --disable-programs --disable-doc --disable-network --disable-debug \
    --disable-everything --enable-w32threads \
    --enable-avcodec --enable-avutil --enable-avformat --enable-swscale --enable-postproc \
    --enable-avfilter --disable-avdevice \
    --enable-swresample \
    --enable-libopencore-amrnb --enable-zlib \
    --enable-decoder="$(join "${decoders[@]}")" \
    --enable-parser="$(join "${parsers[@]}")" \
    --enable-demuxer=asf --enable-protocol=file \
    --enable-filter=yadif,buffer,buffersink,format,scale
  quiet make -j"$jobs" && quiet make install
}

timed() { local t=$SECONDS; "$@"; log "$1 took $((SECONDS - t)) s"; }
# Fetch first, one at a time; the builds below run side by side.
for p in "${src_packages[@]}"; do orig_tarball "$p" >/dev/null; done

# The small libraries are mostly configure-bound: build them side by side.
timed build_zlib
pids=()
for step in build_sqlite build_minizip build_squirrel build_amrnb build_mpg123; do
  ( timed "$step" ) & pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid"; done
timed build_ffmpeg

rm -rf "$work"
touch "$prefix/.complete"
log "built into $prefix"
