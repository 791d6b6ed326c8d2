#!/usr/bin/env bash
# One-time (idempotent) machine set-up: Debian packages, source package access,
# cross-built dependencies, then the CMake build. Used by run.sh, test.sh and CI.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/.." && pwd)
build=${VAZ_BUILD_DIR:-$repo/build}

log() { printf '[setup] %s\n' "$*" >&2; }

as_root() {
  if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

# gcc and libc6-dev: SQLite's amalgamation is generated with host tools.
packages=(
  cmake ninja-build ccache g++-mingw-w64-x86-64-posix mingw-w64-tools gcc libc6-dev
  wine64 xvfb xauth nasm pkg-config ffmpeg libz-mingw-w64-dev
  dpkg-dev tcl make xz-utils python3 googletest fonts-dejavu-core fonts-nanum
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  openssl osslsigncode
)

missing_packages() {
  local p
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed' || echo "$p"
  done
}

# deb-src entries mirror the machine's own Debian entries, so no host is named here.
enable_deb_src() {
  local out=/etc/apt/sources.list.d/vaz-deb-src.sources
  [ -f "$out" ] && return 1
  local tmp; tmp=$(mktemp)
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    [ "$f" = "$out" ] && continue
    # Keep only stanzas signed by the Debian archive key; turn them into deb-src.
    awk 'BEGIN{RS=""; ORS="\n\n"}
         /Signed-By:[^\n]*debian-archive-keyring/ && /Types:[^\n]*deb/ {
           gsub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" >> "$tmp"
  done
  if [ -f /etc/apt/sources.list ]; then
    grep -E '^deb[[:space:]]' /etc/apt/sources.list | sed 's/^deb[[:space:]]/deb-src /' > "$tmp.list" || true
    if [ -s "$tmp.list" ]; then as_root cp "$tmp.list" /etc/apt/sources.list.d/vaz-deb-src.list; fi
    rm -f "$tmp.list"
  fi
  if [ -s "$tmp" ]; then as_root cp "$tmp" "$out"; else as_root touch "$out"; fi
  rm -f "$tmp"
  return 0
}

updated=0
apt_update() {
  [ "$updated" = 1 ] && return
  log "apt-get update"
  as_root apt-get update -qq
  updated=1
}

need=$(missing_packages)
if enable_deb_src; then apt_update; fi
if [ -n "$need" ]; then
  apt_update
  log "installing: $(echo $need)"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $need >/dev/null
fi
# Source lists must be present for apt-get source.
if ! apt-cache showsrc zlib >/dev/null 2>&1 || [ -z "$(apt-cache showsrc zlib 2>/dev/null)" ]; then
  updated=0; apt_update
fi

"$here/build-deps.sh"

deps=$("$here/build-deps.sh" --print-prefix)
log "configuring build in $build"
cmake -S "$repo" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE="${VAZ_BUILD_TYPE:-RelWithDebInfo}" \
  -DVAZ_DEPS="$deps" >/dev/null
log "building"
cmake --build "$build" -j "$(nproc)"
